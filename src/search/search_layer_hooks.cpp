#include "search/search_layer_hooks.h"

#include "search/light_mate_search.h"
#include "search/mate_in_one.h"
#include "search/mate_in_three_by_check.h"
#include "search/mate_in_three_four.h"
#include "search/mate_in_two.h"

namespace {

TSearchHooks MakeSearchLayerHooks() {
  TSearchHooks hooks = DefaultSearchHooks();
  hooks.IsWhiteMateInOne = IsWhiteMateInOne;
  hooks.IsWhiteMateInTwo = IsWhiteMateInTwo;
  hooks.IsWhiteMateInThree = IsWhiteMateInThree;
  hooks.IsWhiteMateInThreeByCheckOnSecondMove = IsWhiteMateInThreeByCheckOnSecondMove;
  hooks.IsWhiteMateInFour = IsWhiteMateInFour;
  hooks.FindMateLightWhite = FindMateLightWhite;
  return hooks;
}

}  // namespace

const TSearchHooks& SearchLayerHooks() {
  static const TSearchHooks hooks = MakeSearchLayerHooks();
  return hooks;
}
