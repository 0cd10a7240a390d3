// A one-line text field: a tap gives it the keyboard (the on-screen one on a phone); typed and
// pasted text of any script goes in, Backspace takes the last character out, and a blinking caret
// stands at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/gestures.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace zh {

class TextLabel;

class TextField : public Component {
 public:
  static void Describe(TypeBuilder<TextField>& t);

  static constexpr double kBlink = 0.5;  // real seconds the caret is on, then off

  Ref<TextLabel> label;     // shows the text; the field's own label when not set
  std::string text;         // UTF-8
  int maxLength = 254;      // characters, not bytes
  int shownLength = 24;     // only the last this many characters fit; the rest is cut at the left
  std::string placeholder;  // shown faint while the field is empty and has no keyboard

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Focus();
  void Blur();
  bool focused() const { return focused_; }

  // Text made fit for the field: whole, valid UTF-8 characters, no control characters, at most
  // room characters.
  static std::string Clean(std::string_view utf8, size_t room);
  static size_t Length(std::string_view utf8);

 private:
  void OnTap(const GestureEvent& e);
  TextLabel* Label() const;
  void Show();

  uint64_t tapId_ = 0;
  bool focused_ = false;
  bool haveColor_ = false;
  Color color_;
};

}  // namespace zh
