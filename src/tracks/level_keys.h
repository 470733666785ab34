#pragma once
// Every field name, fixed value and layer name of the level files (assets/levels/*.json), in one
// place for the track tool that writes them and the loader that reads them, so the two can never
// disagree on a spelling.
//
// assets.json: an object keyed by asset key ("car5_png"); each entry holds the asset fields below
// and a physics record. One more entry, `spriteSheetData`, is empty and is not an asset.
// levelN.json: `name`, `canvasWidth`, `canvasHeight`, `parallaxEnabled`, the world settings
// (`backgroundColor` [r, g, b] as 0-1 fractions, `gravity` [x, y], `positionIterations`,
// `velocityIterations`) and `layers`: an array in layer order of {`name`, `objects`}.

#include <array>
#include <string_view>

namespace skidline::tracks::keys {

// Files, found in the levels folder.
inline constexpr std::string_view kAssetsFile = "assets.json";
inline constexpr std::string_view kLevelFilePrefix = "level";  // "level" + track + ".json"
inline constexpr std::string_view kLevelFileSuffix = ".json";

// Level file, top level.
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kCanvasWidth = "canvasWidth";
inline constexpr std::string_view kCanvasHeight = "canvasHeight";
inline constexpr std::string_view kParallaxEnabled = "parallaxEnabled";
inline constexpr std::string_view kBackgroundColor = "backgroundColor";  // [r, g, b], 0 to 1
inline constexpr std::string_view kGravity = "gravity";                  // [x, y]
inline constexpr std::string_view kPositionIterations = "positionIterations";
inline constexpr std::string_view kVelocityIterations = "velocityIterations";
inline constexpr std::string_view kLayers = "layers";
inline constexpr std::string_view kObjects = "objects";

// Layers, in their fixed order (index 1 to 6).
inline constexpr std::string_view kLayerRelative = "relative";
inline constexpr std::string_view kLayerRoad = "road";
inline constexpr std::string_view kLayerObjects = "objects";
inline constexpr std::string_view kLayerEnemy = "enemy";
inline constexpr std::string_view kLayerPath = "path";
inline constexpr std::string_view kLayerPlayer = "player";
inline constexpr std::array<std::string_view, 6> kLayerOrder = {
    kLayerRelative, kLayerRoad, kLayerObjects, kLayerEnemy, kLayerPath, kLayerPlayer};

// Object fields (kName above is also the object's name).
inline constexpr std::string_view kObjType = "objType";
inline constexpr std::string_view kClass = "class";
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
inline constexpr std::string_view kX = "x";
inline constexpr std::string_view kY = "y";
inline constexpr std::string_view kXScale = "xScale";  // 1 when absent
inline constexpr std::string_view kYScale = "yScale";  // 1 when absent
inline constexpr std::string_view kRotation = "rotation";
inline constexpr std::string_view kEnableDrag = "enableDrag";
inline constexpr std::string_view kReferencePoint = "referencePoint";
inline constexpr std::string_view kAnchorX = "anchorX";
inline constexpr std::string_view kAnchorY = "anchorY";
inline constexpr std::string_view kAssetName = "assetName";
inline constexpr std::string_view kStyleProps = "styleProps";  // rectangles only
inline constexpr std::string_view kFillProps = "fillProps";    // rectangles only
inline constexpr std::string_view kPhysics = "physics";        // optional on objects

inline constexpr std::string_view kObjTypeImage = "image";
inline constexpr std::string_view kObjTypeRectangle = "rectangle";

// styleProps of a rectangle.
inline constexpr std::string_view kCornerRadius = "cornerRadius";
inline constexpr std::string_view kStrokeWidth = "strokeWidth";
inline constexpr std::string_view kStrokeColorR = "strokeColorR";
inline constexpr std::string_view kStrokeColorG = "strokeColorG";
inline constexpr std::string_view kStrokeColorB = "strokeColorB";
inline constexpr std::string_view kStrokeColorA = "strokeColorA";
inline constexpr std::string_view kFillColorR = "fillColorR";
inline constexpr std::string_view kFillColorG = "fillColorG";
inline constexpr std::string_view kFillColorB = "fillColorB";
inline constexpr std::string_view kFillColorA = "fillColorA";

// fillProps of a rectangle: type 0 fills with the style's colour, 1 a sprite-sheet frame,
// 2 the image of the asset named by fillAssetName.
inline constexpr std::string_view kFillType = "fillType";
inline constexpr std::string_view kFillAssetName = "fillAssetName";
inline constexpr std::string_view kFillFrame = "fillFrame";

// Asset entry (kName, kClass, kAnchorX, kAnchorY, kWidth, kHeight and kPhysics as above).
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kFrame = "frame";
inline constexpr std::string_view kSpriteSheetName = "spriteSheetName";
inline constexpr std::string_view kFrameCount = "frameCount";
inline constexpr std::string_view kSequenceData = "sequenceData";
inline constexpr std::string_view kSequenceInfo = "sequenceInfo";
inline constexpr std::string_view kSequenceDefault = "default";
inline constexpr std::string_view kSequencePlay = "play";
inline constexpr std::string_view kSpriteSheetData = "spriteSheetData";  // the one non-asset entry

// Physics record.
inline constexpr std::string_view kIsEnabled = "isEnabled";
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kBodyType = "bodyType";
inline constexpr std::string_view kIsFixedRotation = "isFixedRotation";
inline constexpr std::string_view kIsSleepingAllowed = "isSleepingAllowed";
inline constexpr std::string_view kIsSensor = "isSensor";
inline constexpr std::string_view kIsBullet = "isBullet";
inline constexpr std::string_view kAngularDamping = "angularDamping";  // optional
inline constexpr std::string_view kLinearDamping = "linearDamping";    // optional
inline constexpr std::string_view kShapes = "shapes";

inline constexpr std::string_view kSourceAsset = "Asset";    // scaled with the object
inline constexpr std::string_view kSourceObject = "Object";  // never scaled
inline constexpr std::string_view kBodyStatic = "static";
inline constexpr std::string_view kBodyDynamic = "dynamic";

// Shape record.
inline constexpr std::string_view kBodyShape = "bodyShape";
inline constexpr std::string_view kShape = "shape";  // flat x1, y1, x2, y2, ... at scale 1
inline constexpr std::string_view kRadius = "radius";
inline constexpr std::string_view kDensity = "density";
inline constexpr std::string_view kFriction = "friction";
inline constexpr std::string_view kBounce = "bounce";
inline constexpr std::string_view kCategoryBits = "categoryBits";  // 0: no filter of its own
inline constexpr std::string_view kMaskBits = "maskBits";
inline constexpr std::string_view kGroupIndex = "groupIndex";

inline constexpr std::string_view kShapePolygon = "Polygon";
inline constexpr std::string_view kShapeRectangle = "Rectangle";  // the object's shown rectangle
inline constexpr std::string_view kShapeRound = "Round";

// Names the race looks up. Every other object is "img_" followed by a number.
inline constexpr std::string_view kStartMarker = "player_coord";
inline constexpr std::string_view kOpponent = "enemy";
inline constexpr std::string_view kFinishLine = "finish";
inline constexpr std::string_view kBlockade = "blockade";
inline constexpr std::string_view kUnlockBar = "unlock";
inline constexpr std::string_view kWaypointPrefix = "p";  // "p1" ... "pN"
inline constexpr std::string_view kPiecePrefix = "img_";

}  // namespace skidline::tracks::keys
