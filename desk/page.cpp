#include "desk/page.h"

#include <nlohmann/json.hpp>
#include <string>

#include "runtime/window.h"

namespace desk {

std::string escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

namespace {

std::string head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>" +
           escape(title) +
           " - nomina</title><link rel=\"stylesheet\" href=\"/estatico/escritorio.css\">"
           "<script src=\"/estatico/escritorio.js\" defer></script></head><body>";
}

const char* kTail = "</body></html>\n";

std::string attrs(const rt::Control& c) {
    std::string a = " id=\"" + escape(c.name) + "\"";
    if (c.disabled) a += " disabled";
    return a;
}

std::string field_name(const rt::Control& c) {
    return "c:" + c.name;
}

void list_html(std::string& h, const rt::Control& c) {
    h += "<table class=\"lista\" id=\"" + escape(c.name) + "\"><thead><tr>";
    for (std::size_t i = 0; i < c.list.columns.size(); ++i) {
        h += "<th><button type=\"submit\" name=\"columna\" value=\"" + escape(c.name) + "|" +
             std::to_string(i + 1) + "\">" + escape(c.list.columns[i]) + "</button></th>";
    }
    h += "</tr></thead><tbody>";
    std::vector<std::size_t> rows;
    if (c.kind == rt::ControlKind::Tree) {
        rows = rt::visible_rows(c);
    } else if (c.list.count) {
        const std::size_t n = c.list.count();
        rows.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) rows.push_back(i);
    }
    for (std::size_t r : rows) {
        const std::string value = escape(c.name) + "|" + std::to_string(r);
        h += r == c.selected ? "<tr class=\"elegida\" aria-selected=\"true\">" : "<tr>";
        const std::vector<std::string> cells =
            c.list.row ? c.list.row(r) : std::vector<std::string>{};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i == 0) {
                h += "<td><button type=\"submit\" class=\"fila\" name=\"fila\" value=\"" + value +
                     "\">" + escape(cells[i]) + "</button></td>";
            } else {
                h += "<td>" + escape(cells[i]) + "</td>";
            }
        }
        h += "</tr>";
    }
    h += "</tbody></table>";
}

}  // namespace

std::string window_html(rt::Window& w, std::map<std::string, std::string>& screens) {
    std::string h = "<h2 class=\"titulo\">" + escape(w.caption) + "</h2><div class=\"controles\">";
    for (const rt::Control& c : w.controls()) {
        if (c.hidden) continue;
        switch (c.kind) {
            case rt::ControlKind::Prompt:
                h += "<span class=\"rotulo\"" + attrs(c) + ">" + escape(c.text) + "</span>";
                break;
            case rt::ControlKind::Entry:
            case rt::ControlKind::Spin: {
                screens[c.name] = c.screen;
                h += "<label>" + escape(c.text) + " <input type=\"text\" name=\"" +
                     escape(field_name(c)) + "\" value=\"" + escape(c.screen) +
                     "\" maxlength=\"1024\" data-picture=\"" + escape(c.picture) + "\"" + attrs(c) +
                     (c.read_only ? " readonly" : "") + "></label>";
                break;
            }
            case rt::ControlKind::Display:
            case rt::ControlKind::TextViewer:
                h += (c.kind == rt::ControlKind::TextViewer ? "<pre class=\"texto\"" : "<output") +
                     attrs(c) + ">" + escape(rt::screen_text(c.screen, c.picture)) +
                     (c.kind == rt::ControlKind::TextViewer ? "</pre>" : "</output>");
                break;
            case rt::ControlKind::Check:
                screens[c.name] = c.screen;
                h += "<label><input type=\"hidden\" name=\"" + escape(field_name(c)) +
                     "\" value=\"0\"><input type=\"checkbox\" name=\"" + escape(field_name(c)) +
                     "\" value=\"1\"" + (c.screen == "1" ? " checked" : "") + attrs(c) + "> " +
                     escape(c.text) + "</label>";
                break;
            case rt::ControlKind::Option:
            case rt::ControlKind::DropList:
                screens[c.name] = c.screen;
                h += "<label>" + escape(c.text) + " <select name=\"" + escape(field_name(c)) +
                     "\"" + attrs(c) + ">";
                for (const auto& [shown, value] : c.choices) {
                    h += "<option value=\"" + escape(shown) + "\"" +
                         (shown == c.screen ? " selected" : "") + ">" + escape(shown) + "</option>";
                }
                h += "</select></label>";
                break;
            case rt::ControlKind::Button:
                h += "<button type=\"submit\" name=\"pulsar\" value=\"" + escape(c.name) + "\"" +
                     attrs(c) + ">" + escape(c.text) + "</button>";
                break;
            case rt::ControlKind::Sheet:
                break;
            case rt::ControlKind::Tab:
                h += "<h3 class=\"pestana\">" + escape(c.text) + "</h3>";
                break;
            case rt::ControlKind::Progress:
                h += "<progress" + attrs(c) + " max=\"" + std::to_string(c.high - c.low) +
                     "\" value=\"" + std::to_string(std::max(0L, c.shown_value - c.low)) +
                     "\"></progress>";
                break;
            case rt::ControlKind::List:
            case rt::ControlKind::Tree:
                list_html(h, c);
                break;
        }
    }
    h += "</div><footer class=\"estado\">";
    for (const std::string& zone : w.status) {
        if (!zone.empty()) h += "<span>" + escape(zone) + "</span>";
    }
    h += "</footer>";
    return h;
}

namespace {

// The question or dialog over the window: its text and a form with its buttons.
std::string asking_html(const WindowView& v, const Asking& a) {
    std::string h = "<div class=\"pregunta\" id=\"pregunta\" role=\"alertdialog\">";
    if (!a.caption.empty()) h += "<h3>" + escape(a.caption) + "</h3>";
    h += "<p>";
    std::string line;
    for (char ch : a.text + "|") {
        if (ch != '|') {
            line += ch;
            continue;
        }
        h += escape(line) + "<br>";
        line.clear();
    }
    h += "</p><form method=\"post\" action=\"/ventana/" + v.id +
         "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(v.token) + "\">";
    if (a.dialog) {
        h += "<input type=\"text\" name=\"dialogo\" id=\"dialogo\" maxlength=\"256\" "
             "placeholder=\"" +
             escape(a.placeholder) + "\"> ";
    }
    for (const auto& [word, text] : a.buttons) {
        h += "<button type=\"submit\" name=\"respuesta\" value=\"" + escape(word) +
             "\" id=\"respuesta-" + escape(word) + "\">" + escape(text) + "</button>";
    }
    return h + "</form></div>";
}

std::string window_body(const WindowView& v) {
    std::string h;
    if (v.asking && !v.finished) {
        // The window waits on the answer: its controls are shown but take no act.
        h += "<div class=\"en-espera\">" + v.html + "</div>" + asking_html(v, *v.asking);
    } else if (!v.finished) {
        h += "<form method=\"post\" action=\"/ventana/" + v.id +
             "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(v.token) + "\">" +
             v.html + "</form>";
    } else {
        h += v.html;
    }
    if (!v.messages.empty()) {
        h += "<ul class=\"mensajes\" role=\"alert\">";
        for (const std::string& m : v.messages) h += "<li>" + escape(m) + "</li>";
        h += "</ul>";
    }
    if (v.finished) {
        h += std::string("<p class=\"fin\" id=\"fin\">Ventana cerrada: ") +
             (v.completed ? "completada" : "cancelada") + "</p>";
        if (!v.progress.empty()) {
            h += "<p id=\"progreso\">Progreso:";
            for (long p : v.progress) h += " " + std::to_string(p) + "%";
            h += "</p>";
        }
        if (!v.result.empty()) {
            h += "<pre class=\"resultado\" id=\"resultado\">";
            for (const std::string& line : v.result) h += escape(line) + "\n";
            h += "</pre>";
        }
        h += "<p><a href=\"/\">Volver al menú</a></p>";
    }
    return h;
}

}  // namespace

std::string window_page(const WindowView& v) {
    return head(v.title) + "<main id=\"ventana\" data-id=\"" + v.id + "\" data-version=\"" +
           std::to_string(v.version) + "\" data-fin=\"" + (v.finished ? "1" : "0") + "\">" +
           window_body(v) + "</main>" + kTail;
}

std::string state_json(const WindowView& v) {
    nlohmann::json j;
    j["version"] = v.version;
    j["html"] = window_body(v);
    j["terminada"] = v.finished;
    j["esperando"] = v.waiting;
    j["progreso"] = v.progress;
    return j.dump();
}

std::string menu_page(const std::string& user, const std::string& token,
                      const std::vector<MenuItem>& items, const std::string& year,
                      const std::string& month) {
    std::string h = head("Menú") +
                    "<header><h1>Escritorio de nómina</h1><p>Usuario: <b id=\"usuario\">" +
                    escape(user) +
                    "</b></p><form method=\"post\" action=\"/salir\"><input type=\"hidden\" "
                    "name=\"token\" value=\"" +
                    escape(token) +
                    "\"><button type=\"submit\" id=\"salir\">Salir</button></form></header>"
                    "<main><h2>Procedimientos</h2>";
    if (items.empty()) h += "<p id=\"sin-derechos\">No tiene derecho a ningún procedimiento.</p>";
    h += "<ul class=\"menu\">";
    for (const MenuItem& i : items) {
        h += "<li><form method=\"post\" action=\"/abrir/" + escape(i.id) +
             "\"><input type=\"hidden\" name=\"token\" value=\"" + escape(token) + "\">";
        if (i.period) {
            h += "<label>Año <input name=\"ano\" size=\"4\" maxlength=\"4\" value=\"" +
                 escape(year) +
                 "\"></label> <label>Mes <input name=\"mes\" size=\"2\" "
                 "maxlength=\"2\" value=\"" +
                 escape(month) + "\"></label> ";
        }
        h += "<button type=\"submit\" id=\"abrir-" + escape(i.id) + "\">" + escape(i.title) +
             "</button></form></li>";
    }
    return h + "</ul></main>" + kTail;
}

std::string sign_in_page(const std::string& message) {
    std::string h = head("Entrar") + "<main><h1>Escritorio de nómina</h1>";
    if (!message.empty()) h += "<p class=\"mensajes\" role=\"alert\">" + escape(message) + "</p>";
    return h +
           "<form method=\"post\" action=\"/entrar\"><label>Usuario <input name=\"usuario\" "
           "id=\"usuario\" maxlength=\"30\" autocomplete=\"username\"></label><label>Clave "
           "<input name=\"clave\" id=\"clave\" type=\"password\" maxlength=\"256\" "
           "autocomplete=\"current-password\"></label><button type=\"submit\" "
           "id=\"entrar\">Entrar</button></form></main>" +
           kTail;
}

std::string message_page(const std::string& title, const std::string& text) {
    return head(title) + "<main><h1>" + escape(title) +
           "</h1><p class=\"mensajes\" role=\"alert\">" + escape(text) +
           "</p><p><a href=\"/\">Volver al menú</a></p></main>" + kTail;
}

const StaticFile* static_file(const std::string& name) {
    static const std::map<std::string, StaticFile> files = {
        {"escritorio.css",
         {"body{font-family:sans-serif;margin:1.5em;background:#f4f4f0}"
          "main,header{max-width:60em}.controles{display:flex;flex-wrap:wrap;gap:.6em;"
          "align-items:center;background:#fff;border:1px solid #999;padding:1em}"
          "progress{width:20em}.mensajes{color:#900}.lista{border-collapse:collapse}"
          ".lista td,.lista th{border:1px solid #ccc;padding:.1em .4em}"
          ".elegida{background:#cde}.fila{border:0;background:none;padding:0}"
          ".estado span{margin-right:1em;color:#555}.pregunta{background:#ffd;border:2px solid "
          "#996;"
          "padding:1em;margin-top:1em}.en-espera{opacity:.6;pointer-events:none}.resultado{"
          "background:#fff;padding:.5em}",
          "text/css; charset=utf-8"}},
        {"escritorio.js",
         {"(function(){var m=document.getElementById('ventana');if(!m)return;"
          "var id=m.dataset.id,v=m.dataset.version,fin=m.dataset.fin==='1';"
          "function keys(){var f=m.querySelector('form');if(!f)return;"
          "f.querySelectorAll('button.fila').forEach(function(b){b.addEventListener('dblclick',"
          "function(e){e.preventDefault();var i=document.createElement('input');i.type='hidden';"
          "i.name='doble';i.value=b.value;f.appendChild(i);f.submit();});});}"
          "document.addEventListener('keydown',function(e){var f=m.querySelector('form');"
          "if(!f)return;var k=e.key==='Escape'?'esc':(e.ctrlKey&&(e.key==='h'||e.key==='H'))?"
          "'ctrl-h':(e.altKey&&e.key==='F12')?'alt-f12':null;if(!k)return;e.preventDefault();var "
          "i=document.createElement('input');"
          "i.type='hidden';i.name='tecla';i.value=k;f.appendChild(i);f.submit();});keys();"
          "function "
          "poll(){if(fin)return;fetch('/ventana/'+id+'/estado',{credentials:'same-origin'})"
          ".then(function(r){return r.json();}).then(function(s){if(String(s.version)!==v){"
          "v=String(s.version);m.innerHTML=s.html;m.dataset.version=v;keys();}"
          "fin=s.terminada;m.dataset.fin=fin?'1':'0';"
          "if(!fin)setTimeout(poll,s.esperando?2000:150);}).catch(function(){"
          "setTimeout(poll,2000);});}setTimeout(poll,150);})();\n",
          "text/javascript; charset=utf-8"}},
    };
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
}

}  // namespace desk
