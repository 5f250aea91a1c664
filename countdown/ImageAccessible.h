// What screen readers and automation see of the images used as buttons: a
// push button with its short name, its tooltip as description (the running
// stopwatch's time is read out as it changes) and a press action.
#pragma once

namespace zel {

// Makes Qt's accessibility ask this program for the interface of every
// Image. An image with an accessible name is a button; one without is a
// picture (the title strip, the hidden picture holders). Safe to call again.
void installImageAccessibility();

} // namespace zel
