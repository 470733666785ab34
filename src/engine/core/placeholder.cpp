// Removed once the core sources are listed.
