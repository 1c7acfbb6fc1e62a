#include "ui/template_layout.h"

#include <algorithm>
#include <vector>

#include "ui/word_wrap.h"

namespace korvane::ui {
namespace {

constexpr int kCheckMarkCells = 4;  // "[x] " before a check box's text

// A control of the template on its way to the screen.
struct Slot {
  const ControlTemplate* t = nullptr;
  Control* control = nullptr;
  int left = 0, right = 0;  // columns from the client's left edge, right excluded
  int top = 0, bottom = 0;  // template rows, bottom excluded
  int group = -1;           // the slot of the group box it lies in
  int need = 1;             // rows its content needs at its width

  bool Spinner() const { return t->kind == ControlKind::UpDown; }
  bool Group() const { return t->kind == ControlKind::GroupBox; }
  int Span() const { return bottom - top; }
};

bool Inside(const ControlTemplate& inner, const ControlTemplate& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

std::vector<Slot> ScaledSlots(const DialogTemplate& dialogTemplate, const std::function<Control*(int)>& find,
                              int width) {
  // Left edges round up and right edges down, so that controls apart in the
  // template stay apart, and one inset in a frame stays off the frame.
  const int units = std::max(dialogTemplate.width, 1);
  std::vector<Slot> slots;
  for (const auto& t : dialogTemplate.controls) {
    Control* control = find(t.id);
    if (!control) continue;
    Slot s{&t, control};
    s.left = (t.x * width + units - 1) / units;
    s.right = std::max(s.left + 1, std::min(t.x + t.width, units) * width / units);
    s.top = UnitsToRows(t.y);
    s.bottom = std::max(s.top + 1, UnitsToRows(t.y + t.height));
    slots.push_back(s);
  }
  return slots;
}

// Each control inside a group box's place keeps off its frame; the box
// reaches at least a row below the lowest of them.
void KeepInsideGroups(std::vector<Slot>& slots) {
  for (auto& s : slots) {
    if (s.Group() || s.Spinner()) continue;
    const auto box =
        std::find_if(slots.begin(), slots.end(), [&](const Slot& g) { return g.Group() && Inside(*s.t, *g.t); });
    if (box == slots.end()) continue;
    s.group = static_cast<int>(box - slots.begin());
    s.left = std::max(s.left, box->left + 1);
    s.right = std::max(s.left + 1, std::min(s.right, box->right - 1));
    box->bottom = std::max(box->bottom, s.bottom + 1);
  }
}

// Visible controls on common rows whose columns overlap share them out:
// each keeps its side of the middle of the cells in common.
void SplitOverlaps(std::vector<Slot>& slots) {
  std::vector<Slot*> shown;
  for (auto& s : slots)
    if (!s.Spinner() && s.control->Visible()) shown.push_back(&s);
  std::stable_sort(shown.begin(), shown.end(), [](const Slot* a, const Slot* b) { return a->left < b->left; });
  const auto index = [&](const Slot& s) { return static_cast<int>(&s - slots.data()); };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      Slot& a = *shown[i];
      Slot& b = *shown[j];
      const bool nested = a.group == index(b) || b.group == index(a);
      if (nested || a.top >= b.bottom || b.top >= a.bottom || a.right <= b.left) continue;
      const int middle = std::clamp((b.left + a.right) / 2, a.left + 1, b.right - 1);
      if (middle <= a.left || middle >= b.right) continue;  // one cell each is all there is
      a.right = middle;
      b.left = middle;
    }
  }
}

int NeededRows(const Slot& s) {
  const ControlTemplate& t = *s.t;
  if (!s.control->Visible()) return 1;
  const int width = s.right - s.left;
  const auto lines = [&](int cells) {
    return std::max(1, static_cast<int>(WrapToCells(s.control->Text(), cells).size()));
  };
  switch (t.kind) {
    case ControlKind::Static:
      return (t.style & style::SingleLine) ? 1 : lines(width);
    case ControlKind::CheckBox:
      return (t.style & style::Multiline) ? lines(width - kCheckMarkCells) : 1;
    case ControlKind::Edit:
      return (t.style & style::Multiline) ? s.Span() : 1;
    case ControlKind::TreeView:
      return s.Span();
    default:
      return 1;
  }
}

// The rows a slot takes: roomy, at least its template's; compact, what its
// content needs (a group box: its frame).
int RowsOf(const Slot& s, bool compact) {
  if (s.Group()) return compact ? 2 : s.Span();
  return compact ? s.need : std::max(s.need, s.Span());
}

// The screen row (from the client's top) at which each template row starts,
// one more for the end. Roomy, every template row takes a screen row;
// compact, only the rows where a visible control starts, and hidden
// controls take none.
std::vector<int> RowStarts(const std::vector<Slot>& slots, int rowCount, bool compact) {
  struct AtLeast {
    int from, to, rows;  // row `to` starts `rows` or more below row `from`
  };
  std::vector<int> base(static_cast<std::size_t>(rowCount), compact ? 0 : 1);
  std::vector<AtLeast> constraints;
  for (const auto& s : slots) {
    if (s.Spinner() || (compact && !s.control->Visible())) continue;
    if (compact) base[static_cast<std::size_t>(s.top)] = 1;
    constraints.push_back({s.top, s.bottom, RowsOf(s, compact)});
    if (s.group < 0) continue;
    const Slot& box = slots[static_cast<std::size_t>(s.group)];
    if (s.top > box.top) constraints.push_back({box.top, s.top, 1});
    constraints.push_back({s.bottom, box.bottom, 1});
  }
  std::vector<int> starts(static_cast<std::size_t>(rowCount) + 1, 0);
  for (int r = 0; r < rowCount; ++r) {
    int& next = starts[static_cast<std::size_t>(r) + 1];
    next = starts[static_cast<std::size_t>(r)] + base[static_cast<std::size_t>(r)];
    for (const auto& c : constraints)
      if (c.to == r + 1) next = std::max(next, starts[static_cast<std::size_t>(c.from)] + c.rows);
  }
  return starts;
}

}  // namespace

int PlaceTemplateControls(const DialogTemplate& dialogTemplate, const std::function<Control*(int)>& find,
                          const Rect& client) {
  std::vector<Slot> slots = ScaledSlots(dialogTemplate, find, client.width);
  KeepInsideGroups(slots);
  SplitOverlaps(slots);
  int rowCount = 0;
  for (auto& s : slots) {
    s.need = NeededRows(s);
    rowCount = std::max(rowCount, s.bottom);
  }
  bool compact = false;
  std::vector<int> starts = RowStarts(slots, rowCount, compact);
  if (starts.back() > client.height) {
    compact = true;
    starts = RowStarts(slots, rowCount, compact);
  }
  for (const auto& s : slots) {
    const int top = starts[static_cast<std::size_t>(s.top)];
    int rows = s.Spinner() ? 1 : RowsOf(s, compact);
    if (s.Group()) rows = starts[static_cast<std::size_t>(s.bottom)] - top;
    const int y = client.y + top;
    const int height = std::max(0, std::min(rows, client.y + client.height - y));
    s.control->SetBounds({client.x + s.left, y, s.right - s.left, height});
  }
  return starts.back();
}

}  // namespace korvane::ui
