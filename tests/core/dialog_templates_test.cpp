// The dialog templates as data: each control lies inside its template, and
// carries a number of its own (a control left with id 0, or a number given
// twice, would be found in the place of another).
#include "resources/dialog_templates.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>

namespace korvane::resources {
namespace {

TEST(DialogTemplates, EveryControlLiesInsideItsTemplate) {
  for (const auto* t : AllDialogTemplates())
    for (const auto& c : t->controls) {
      SCOPED_TRACE(testing::Message() << "template " << t->id << ", control " << c.id);
      EXPECT_GE(c.x, 0);
      EXPECT_GE(c.y, 0);
      EXPECT_GT(c.width, 0);
      EXPECT_GT(c.height, 0);
      EXPECT_LE(c.x + c.width, t->width);
      EXPECT_LE(c.y + c.height, t->height);
    }
}

TEST(DialogTemplates, EveryControlHasANumberOfItsOwnAndEveryTemplateIsFoundByItsNumber) {
  // In the order of their numbers, so no number is given twice.
  const auto all = AllDialogTemplates();
  ASSERT_FALSE(all.empty());
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->id, all[i]->id);
  for (const auto* t : AllDialogTemplates()) {
    SCOPED_TRACE(testing::Message() << "template " << t->id);
    EXPECT_EQ(FindDialogTemplate(t->id), t);
    std::set<int> ids;
    for (const auto& c : t->controls) {
      EXPECT_NE(c.id, 0);
      EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice";
    }
  }
}

}  // namespace
}  // namespace korvane::resources
