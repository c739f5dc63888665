#pragma once
// A dialog's widgets, kept by control id.

#include <map>

// The widget of the id; null when the dialog has none.
template <class TWidget>
TWidget* WidgetById(const std::map<int, TWidget*>& widgets, int id) {
  const auto it = widgets.find(id);
  return it == widgets.end() ? nullptr : it->second;
}
