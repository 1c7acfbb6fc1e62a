// How a dialog template's controls take the cells of a terminal. Columns
// spread the template's width over the client's; rows keep 8 dialog units
// each, so the dialog looks as drawn on a tall enough terminal. On top of
// that scaling the layout keeps every control usable at any width:
// - controls on the same rows never share cells: where their places
//   overlap in the template, the cells in common are split between them;
// - the controls inside a group box keep off its frame, and the box grows to
//   hold them;
// - a label whose text needs more rows than the template gives it at this
//   width wraps, pushing what lies below it down;
// - when that does not fit the client's height, the rows that hold no
//   visible control are dropped and every control takes only the rows its
//   content needs.
// Spinners (up-down controls) draw nothing and are placed without taking
// part in any of this.
#pragma once

#include <functional>

#include "ui/control.h"
#include "ui/dialog_template.h"

namespace korvane::ui {

// Places the controls of `dialogTemplate` that `find` returns (by id) in
// `client`, cutting them at its bottom; returns the rows they take, which
// may be more than the client holds.
int PlaceTemplateControls(const DialogTemplate& dialogTemplate, const std::function<Control*(int)>& find,
                          const Rect& client);

}  // namespace korvane::ui
