// SPDX-License-Identifier: MIT
#include "console/line_editor.h"

namespace rmcodes {

void LineEditor::EraseOne(std::string& echo) {
  text_.pop_back();
  // Once one erasure cannot be done in place the flag stays set, so the rest of an Esc only
  // shortens text_ and leaves echo and cursor alone until the redraw.
  redraw_ = redraw_ || !cursor_.CanEraseLast();
  if (!redraw_) {
    echo += cursor_.EraseLast();
  }
}

bool LineEditor::Apply(Key key, std::string& echo) {
  switch (key.kind) {
    case KeyKind::Printable:
      if (!Full()) {
        text_.push_back(key.character);
        echo.push_back(key.character);
        cursor_.Put();
      } else {
        // The refused key is neither stored nor echoed, so text and cursor stay in step.
        overflowed_ = true;
      }
      return false;
    case KeyKind::Backspace:
      if (!text_.empty()) {
        EraseOne(echo);
      }
      return false;
    case KeyKind::Escape:
      while (!text_.empty()) {
        EraseOne(echo);
      }
      return false;
    case KeyKind::Enter:
      echo.push_back('\n');
      cursor_.LineEnd();
      return true;
    case KeyKind::None:
    case KeyKind::Ignored:
      return false;
  }
  return false;
}

}  // namespace rmcodes
