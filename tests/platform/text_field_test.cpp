// The one-line text field: the keyboard by a tap, typed and pasted text of any script, Backspace by
// whole characters, the length limit, and the caret.
#include "platform/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "platform/text_label.h"

namespace zh {
namespace {

// The raw pointers below lead into a scene that the engine owns after SetUp, so they are usable
// only while the engine keeps that scene.
class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = std::make_unique<Scene>(engine, "Field");
    SceneObject* cam = scene->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    box = scene->CreateObject("Box");
    box->AddComponent<BoxCollider>();
    label = box->AddComponent<TextLabel>();
    field = box->AddComponent<TextField>();
    field->placeholder = "адрес";
    other = scene->CreateObject("Other");
    other->localPosition = {3, 0, 0};
    other->AddComponent<BoxCollider>();
    engine.AdoptScene(std::move(scene));
  }
  // The gesture names its target directly, so no screen position or ray plays a part in a tap
  // here.
  void Tap(SceneObject* o) { engine.gestures().Dispatch({GestureKind::TAP, o->Ref(), {}, {}}); }
  void Type(const std::string& s) {
    engine.input().Text(s);
    engine.Frame();
  }
  // All n presses are queued before a single frame, so several deletions have to work within one
  // update.
  void Backspace(int n = 1) {
    for (int i = 0; i < n; ++i) engine.input().Backspace();
    engine.Frame();
  }
  // The label without the caret.
  std::string Shown() const {
    std::string t = label->text;
    // The caret blinks, so it may or may not be there in a given frame. A text that itself ends in
    // '|' would lose that character here.
    if (!t.empty() && t.back() == '|') t.pop_back();
    return t;
  }

  Engine engine;
  SceneObject* box = nullptr;
  SceneObject* other = nullptr;
  TextLabel* label = nullptr;
  TextField* field = nullptr;
};

TEST_F(TextFieldTest, OnlyAFocusedFieldTakesTextAndATapElsewhereLetsGo) {
  engine.Frame();
  EXPECT_EQ(label->text, "адрес") << "the placeholder while empty";
  Type("lost");
  EXPECT_EQ(field->text, "") << "not focused yet";
  Tap(box);
  EXPECT_TRUE(field->focused());
  Type("tamsa@");
  Type("деревня.рф");
  EXPECT_EQ(field->text, "tamsa@деревня.рф");
  EXPECT_EQ(Shown(), "tamsa@деревня.рф");
  Tap(other);
  EXPECT_FALSE(field->focused());
  Type("x");
  EXPECT_EQ(field->text, "tamsa@деревня.рф");
  Tap(box);
  box->SetActive(false);
  EXPECT_FALSE(field->focused()) << "a field switched off gives the keyboard back";
}

TEST_F(TextFieldTest, BackspaceTakesWholeCharactersAndEditsKeepTheirOrder) {
  Tap(box);
  Type("ab😀ж");
  Backspace();
  // In UTF-8 the emoji takes four bytes and "ж" two, so deleting by bytes would leave a broken
  // sequence.
  EXPECT_EQ(field->text, "ab😀");
  Backspace();
  EXPECT_EQ(field->text, "ab");
  // Only two characters are left, so the other three presses meet an empty text and must do
  // nothing.
  Backspace(5);
  EXPECT_EQ(field->text, "");
  // Three edits share one frame. Applied in order they give "xz"; taking all the text first and
  // the Backspace after it would give "xy".
  engine.input().Text("xy");
  engine.input().Backspace();
  engine.input().Text("z");
  engine.Frame();
  EXPECT_EQ(field->text, "xz");
}

TEST_F(TextFieldTest, PastedTextIsCleanedAndHeldTo254Characters) {
  Tap(box);
  struct Case {
    std::string in, kept;
  } cases[] = {
      {"line\none\ttab\r", "lineonetab"},
      {std::string("bad\xff\xfe bytes\xc3"), "bad bytes"},
      {std::string("over\xc0\xaflong"), "overlong"},
      {"\xed\xa0\x80surrogate", "surrogate"},
      {"ok ё ❤", "ok ё ❤"},
  };
  for (const Case& c : cases) {
    field->text.clear();
    Type(c.in);
    EXPECT_EQ(field->text, c.kept) << c.in;
  }
  field->text.clear();
  std::string many;
  for (int i = 0; i < 300; ++i) many += "ж";
  Type(many);
  EXPECT_EQ(TextField::Length(field->text), 254u);
  EXPECT_EQ(field->text.size(), 254u * 2) << "characters, not bytes";
  Type("more");
  EXPECT_EQ(TextField::Length(field->text), 254u);
  // One place becomes free, so of "ab" only the "a" fits.
  Backspace();
  Type("ab");
  EXPECT_EQ(TextField::Length(field->text), 254u);
  EXPECT_EQ(field->text.substr(field->text.size() - 1), "a");
}

TEST_F(TextFieldTest, ALongTextShowsItsEndAndTheCaretBlinks) {
  field->shownLength = 5;
  Tap(box);
  // Eight characters meet a limit of five: the ellipsis takes one place and the last four letters
  // take the rest.
  Type("abcdefgh");
  EXPECT_EQ(Shown(), "…efgh");
  bool on = false, off = false;
  for (int f = 0; f < 70; ++f) {
    engine.Frame();
    (label->text.back() == '|' ? on : off) = true;
  }
  EXPECT_TRUE(on && off);
}

}  // namespace
}  // namespace zh
