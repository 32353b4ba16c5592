// What the toolkit adds to the platform's linear layout view and its items:
// taking a LayoutParams record. Only the simple profile-element builder calls
// them, and nothing calls that builder.
#pragma once

class LayoutParams;
class LinearLayoutItem;
class LinearLayoutView;

class LinearLayoutAdditions {
public:
    // The view takes no parameters of its own.
    static void setLayoutParams(LinearLayoutView&, const LayoutParams&) {}
    // The item's view gets the frame (left margin, top margin, width, height);
    // its subviews no wider than that are widened to it, wider ones are kept.
    static void setLayoutParams(LinearLayoutItem& item, const LayoutParams& params);
};
