// The module's option tree "Informes Legales": its rows, what choosing one starts, the
// search over the captions, and the window over it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TOSKM {

// One row of the tree, as the tree list, the flat list and the help generator see it.
struct QprcEntry {
    std::string TEXTO;  // caption, 100 characters
    std::int32_t NORMALFG = 0, NORMALBG = -1, SELECTEDFG = 16777215, SELECTEDBG = 3123963;
    std::int32_t ICONO = 0;
    std::int32_t LEVEL = 1;  // negative while collapsed
    std::uint8_t BOTON = 0;
    std::string ORDEN;          // "001", "002" ...
    std::string PROCEDIMIENTO;  // the node's key, upper-cased
    std::string PROCESO;        // "QRD" the tree proper, "MO" the help nodes
    std::string MODULO;         // "InformesLegales" or "Ayuda"
    bool inert = false;         // secured "1D": shown, starts nothing
};

// The menu's state while its window is open.
struct Menu {
    std::vector<QprcEntry> QPRC;
    std::string incoming;  // WEP.PROCESO at opening
    std::string exp_esp, distr_cpt, nvn;
    std::string hide_flag;      // first character of WEP.OCULTAARBOL
    std::string node_security;  // "1": the nodes are secured one by one
    std::string FIND;
    bool EXACT = false;
    std::size_t current = 1;  // row of the tree last selected
    int last_thread = 0;
    bool hidden = false;
    std::vector<std::pair<int, long>> notifications;  // (code, number) sent to thread 1

    // Opening: the right, the parameters, the rows built, numbered and collapsed, the
    // incoming key preselected. False without the right (nothing built).
    bool open();
    // The row chosen in the tree: its option started (or the help node's action).
    void choose(std::size_t row);
    // The search from the row after the current one; false when nothing matched (the
    // question was asked; a Yes restarts from the second row).
    bool search();
    void expand_all();
    void collapse_all();
    // Hides the menu and tells the host's thread which thread was started last.
    void hide();
    // The host's user event: shown again when GLO.QVARIA is not zero; the event 99999:
    // shown again.
    void user_event();
    void show_event();
    // The row whose key is `key` (upper-cased); 0 when none.
    std::size_t find_key(const std::string& key) const;
    // The name a row's window is known by: its caption, under its folder's when that folder
    // is not the root ("Parafiscales: Configuración").
    std::string row_name(std::size_t row) const;
};

// A start the menu made: the procedure's name, its arguments, the stack asked for and the
// thread's number.
struct MenuStart {
    std::string procedure;
    std::vector<std::string> arguments;
    long stack = 0;
    int thread = 0;
};
const std::vector<MenuStart>& menu_starts();
// The menu's window; returns when it closes.
void TREEAPP();
void clear_menu_starts();

}  // namespace TOSKM
