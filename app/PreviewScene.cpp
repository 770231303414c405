/*
 * Lays out a still picture of a xiangqi board just after the opening move, with a title and a
 * start button. BuildPreviewScene chooses landscape or portrait once, from the screen size, and
 * that choice sets the scale, positions and font sizes. Place makes a centred object, and Sprite
 * and Label add a picture or a text to it. Pieces and markers are children of the board, so their
 * coordinates count from its centre; the titles and the button count from the canvas centre.
 */
#include "PreviewScene.h"

#include <string>

#include "runtime/res/BoardArt.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Text.h"
#include "runtime/widgets/Widgets.h"

namespace xq::app {

using namespace xq::runtime;

namespace {

constexpr float kBoardW = BoardArt::kWidth, kBoardH = BoardArt::kHeight, kCell = BoardArt::kCell;

// With both anchors at the parent's middle, the size delta is the object's full size and the
// position is an offset from the parent's centre.
GameObject* Place(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* o = GameObject::Create(name, parent);
  auto& t = o->transform();
  t.SetAnchorMin({0.5f, 0.5f});
  t.SetAnchorMax({0.5f, 0.5f});
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(centre);
  return o;
}

Image* Sprite(const char* name, GameObject* parent, const char* atlas, const char* sprite,
              Vector2 centre, Vector2 size) {
  auto* img = Place(name, parent, centre, size)->AddComponent<Image>();
  img->SetSprite(atlas, sprite);
  return img;
}

Text* Label(const char* name, GameObject* parent, std::string text, int size, Vector2 centre,
            Vector2 box, Color colour) {
  auto* t = Place(name, parent, centre, box)->AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->alignment = TextAnchor::MiddleCenter;
  t->SetColor(colour);
  // Text takes no pointer hits, so a press on the start button's caption reaches the button under
  // it.
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace

void BuildPreviewScene(int screenWidth, int screenHeight) {
  bool landscape = screenWidth > screenHeight;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  // Later sizes are in these units: a board 1000 high leaves 40 above and below in 1080, and one
  // 700 wide leaves 10 at either side in 720. A square screen counts as portrait.
  scaler->referenceResolution = landscape ? Vector2{1920, 1080} : Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;

  auto* bg = canvas->AddComponent<Image>();
  bg->SetColor({0.16f, 0.12f, 0.10f, 1});

  // The board: 700 wide on a phone, 1000 high on a television.
  float scale = landscape ? 1000 / kBoardH : 700 / kBoardW;
  Vector2 boardCentre = landscape ? Vector2{-240, 0} : Vector2{0, 20};
  GameObject* board = &Sprite("Board", canvas, "art/Board", "board", boardCentre,
                              {kBoardW * scale, kBoardH * scale})
                           ->gameObject();
  // Moves the origin from the art's corner to the board's centre and flips y, because the art's y
  // grows downwards and the scene's upwards.
  auto point = [&](int file, int rank) {
    return Vector2{(BoardArt::PointX(file) - kBoardW / 2) * scale,
                   -(BoardArt::PointY(rank) - kBoardH / 2) * scale};
  };
  Vector2 pieceSize{kCell * scale, kCell * scale};
  const char* back = "rnbakabnr";
  for (int side = 0; side < 2; side++) {
    char s = side == 0 ? 'r' : 'b';
    // The sides mirror each other by rank, 9 - rank: 9 and 0, 7 and 2, 6 and 3.
    int home = side == 0 ? 9 : 0, cannons = side == 0 ? 7 : 2, pawns = side == 0 ? 6 : 3;
    auto put = [&](char type, int file, int rank) {
      std::string name{s, type};
      Sprite(name.c_str(), board, "art/Pieces", name.c_str(), point(file, rank), pieceSize);
    };
    for (int f = 0; f < 9; f++) put(back[f], f, home);
    // Red has opened with the central cannon, the commonest first move.
    put('c', 1, cannons);
    // Red's second cannon stands on file 4 instead of 7; the markers below show the point it left,
    // (7, 7), and the one it reached, (4, 7).
    put('c', side == 0 ? 4 : 7, cannons);
    for (int f = 0; f < 9; f += 2) put('p', f, pawns);
  }
  Sprite("LastMove", board, "art/UI", "lastmove", point(7, 7), {48 * scale, 48 * scale});
  Sprite("Select", board, "art/UI", "select", point(4, 7), {104 * scale, 104 * scale});

  Color gold{0.98f, 0.86f, 0.58f, 1};
  Color pale{0.90f, 0.84f, 0.76f, 1};
  // In landscape the 640-wide text boxes centred on x = 640 span 320 to 960, ending at the
  // canvas's right edge.
  Vector2 title = landscape ? Vector2{640, 260} : Vector2{0, 545};
  Vector2 subtitle = landscape ? Vector2{640, 170} : Vector2{0, 480};
  Vector2 button = landscape ? Vector2{640, -200} : Vector2{0, -540};
  Label("Title", canvas, "中国象棋", landscape ? 96 : 64, title, {640, 120}, gold);
  Label("Subtitle", canvas, "Xiangqi · Chinese chess", landscape ? 40 : 30, subtitle, {640, 60},
        pale);

  auto* start = Sprite("Start", canvas, "art/UI", "button_red", button,
                       landscape ? Vector2{420, 110} : Vector2{340, 92});
  start->type = Image::Type::Sliced;
  auto* btn = start->gameObject().AddComponent<Button>();
  btn->SetTargetGraphic(start);
  auto* label = Label("Label", &start->gameObject(), "开始游戏  Start", landscape ? 40 : 34, {0, 2},
                      landscape ? Vector2{420, 110} : Vector2{340, 92}, Color::White());
  label->alignment = TextAnchor::MiddleCenter;
}

}  // namespace xq::app
