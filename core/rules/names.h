// The program's windows and the cells of the Fenetres table, by name: a
// misspelt window or cell does not compile.
#pragma once

#include <QString>

namespace zel {

// The windows of the program. Each is defined, shown and found through this
// list; its objectName is its name here (nom), which tests and the layering
// find it by.
enum class Fenetre { FConstruction, FAttaque, FTransport, FParam };

// "FConstruction", "FAttaque", "FTransport", "FParam".
QString nom(Fenetre fenetre);

// The rows of Fenetres: the windows that keep a place and options.
enum class Ligne { FConstruction, FAttaque, FTransport };

// The columns of Fenetres. The transport window has no countdown: its third
// column holds the capacity of one supply wagon, and its fourth is read and
// written back but used by no window. A sixth column read from the file is
// kept for no one (the file's reader reaches it by position).
enum class Colonne {
    Left,                    // of the outer frame, in twips
    Top,                     // of the outer frame, in twips
    ToujoursVisible,         // above all other windows when not 0
    Message,                 // a message box at the end of a countdown when 1
    Son,                     // a sound cue at the end of a countdown when 1
    CapaciteWagon = Message, // on the FTransport row only
};

} // namespace zel
