// The transport window opened as the player sees it: shown, active, with a
// wagon capacity of 1000 and the French number format, driven by real keys,
// clicks and pastes.
#pragma once

#include "FTransport.h"
#include "zeltest.h"

#include <QString>

namespace zel {
class TextBox;
}

// The French thousands separator (narrow no-break space), for expected texts.
#define NB "\u202F"

namespace zel::test {

class Transport : public ZelTest {
protected:
    void SetUp() override;

    // A new window, shown and active, with the focus where it opens.
    FTransport* open();

    // Selects the whole text of the box and types over it, as a player does;
    // an empty text erases it.
    static void type(TextBox* box, const QString& text);
    static void enter(TextBox* box);
    // Chooses a unit: a click opens the list (the focus goes to it), the item
    // is picked in the open list.
    static void choose(FTransport* w, int unit);
    // Ticks or unticks a resource box with a click.
    static void clickBox(FTransport* w, int i);
    // Puts the text on the clipboard and pastes it into the area with Ctrl+V.
    static void paste(FTransport* w, const QString& text);
    // The same with another paste key.
    static void pasteWith(FTransport* w, const QString& text, Qt::Key key,
                          Qt::KeyboardModifiers modifiers);

    static QString wagons(const FTransport* w);
    static QString focusName();
};

} // namespace zel::test
