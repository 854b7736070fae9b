// Every window the desk can show: the menus' headings, the windows each menu item opens
// first (desk/entries.cpp) and the windows only another window opens, by the class that
// makes them; the role that gives a user a menu item.
#pragma once

#include <string>
#include <vector>

namespace rt {
class Window;
}  // namespace rt

namespace desk {

inline constexpr const char* kMenuPayroll = "Nómina";
inline constexpr const char* kMenuSelfAssessment = "Autoliquidación";
inline constexpr const char* kMenuIntegrated = "Planilla integrada";
inline constexpr const char* kMenuLegal = "Informes legales y contabilidad";
inline constexpr const char* kMenuTreasury = "Tesorería";
inline constexpr const char* kMenuCommands = "Procesos del mes";
inline constexpr const char* kMenuOther = "Otros";

// The menus in the order the page lists them.
const std::vector<std::string>& menu_order();

// A window class no menu item opens first: a window (class) of the desk whose code opens
// it, through the functions it calls; "base" for a class only others are made from; or
// "orden NAME" for a window the command NAME opens (its file of host/commands/), which the
// desk runs from its form. The registry's test reads the sources and fails on a claim
// their code does not bear out.
struct Reached {
    std::string window_class, opened_by;
};
const std::vector<Reached>& reached_windows();

// The class a window is made of, as its sources name it with its namespaces
// ("QIRNA::MagneticMediaWindow"): an anonymous namespace and an enclosing function left out.
std::string window_class_name(const rt::Window& w);

// The company's name the pages carry: the name of its first branch (as the PILA file's
// header gives it); empty when it cannot be read.
std::string company_name();

// The application the rights are given in (WEP.APLICACION as the host set it), kept when the
// desk starts: the pages read it beside the windows' runs, never from the context.
void keep_rights_application(const std::string& application);
const std::string& rights_application();

// The role whose grant gives the procedure key; empty when no role of the rights tables
// gives it.
std::string role_for(const std::string& key);

// A user's refusal of a right, with the role that gives it: "El usuario marta no tiene
// derecho a Nomina:LiquidarNomina (rol nomina)".
std::string refusal_text(const std::string& user, const std::string& key,
                         const std::string& what = {});

}  // namespace desk
