/*
 * Turns the English of database engine and server messages into Spanish by running a text through
 * a table of patterns. The table is built once, on first use, and each entry gets a plain fragment
 * drawn from its own pattern, so the costly regular expression runs only on text that holds the
 * fragment. The rules work one after another on the same text, each on what the earlier ones left,
 * so their order is part of the behaviour. The result pairs the translated text with the English
 * pieces that some rules ask to keep.
 */
#include "host/engine_words.h"

#include <regex>
#include <string_view>
#include <vector>

#include "runtime/database_writer.h"

namespace host {

namespace {

// The Spanish of a busy database, which names its holder when one is known.
constexpr const char* kBusyMark = "\x01busy";

struct Rule {
    std::regex english;
    // office_words skips the rule when this piece is missing from the text, so a piece that some
    // match lacks would silently turn the rule off for that match. An empty piece is found
    // everywhere and only loses the saving.
    std::string words;    // a piece of the English every match holds, looked for first
    // A bare pointer, so it must outlive the table; the entries point to string literals, which
    // last as long as the program.
    const char* spanish;  // "$1"... take what the English names
    bool keep_engine;     // the English kept for the trace
};

// The longest run of plain characters of a pattern outside its groups (a group may be left
// out): a line without it cannot match, and looking for it costs far less than the pattern
// (every line of the standard error is read). The patterns have no alternation at the top.
std::string plain_words(const std::string& pattern) {
    // For near "([^"]*)": syntax error the runs are near " with 6 characters and ": syntax error
    // with 15, so the second is returned.
    std::string longest, run;
    int depth = 0;
    auto end_run = [&] {
        // The strict comparison keeps the earlier of two runs of equal length.
        if (run.size() > longest.size()) longest = run;
        run.clear();
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            // An escape may stand for a class or a boundary, as \w and \b do, so neither of its
            // characters joins a run. Skipping the pair also keeps the \(\) of the
            // wrong-number-of-arguments pattern from being counted as a group.
            end_run();
            ++i;  // the escaped character
        } else if (c == '[') {
            // A class matches one character of several, so none of its text is certain. The skip
            // stops on the first ], which the outer loop then steps over; a class in the table
            // must therefore not list ] itself.
            end_run();
            while (i < pattern.size() && pattern[i] != ']') ++i;
        } else if (c == '(' || c == ')') {
            // The run ends at both edges of a group, so the text before it and the text after it
            // are never joined into a piece that no message holds.
            end_run();
            depth += c == '(' ? 1 : -1;
        } else if (std::string_view("{}*+?.|^$").find(c) != std::string_view::npos) {
            // What a quantifier follows is not always there.
            if ((c == '*' || c == '?' || c == '{') && !run.empty()) run.pop_back();
            // A + needs at least one of what it follows, so ab+c still gives ab, while ab?c gives
            // only a and c.
            end_run();
        } else if (depth == 0) {
            // With file is (?:encrypted or is )?not a database the group's text is dropped and
            // "not a database" wins over "file is ", a piece present whether or not the optional
            // part is there.
            run.push_back(c);
        }
    }
    // The last run has no special character to close it; without this call a wholly plain pattern
    // such as "disk I/O error" would return an empty piece.
    end_run();
    return longest;
}

// The SQLite engine's messages (what sqlite3_errmsg gives), the server's, then the runtime's
// error texts.
// A rule with a name in it comes before the rule its words would also match.
const std::vector<Rule>& rules() {
    // A function-local static: the patterns are compiled on the first call alone, and the
    // reference returned stays valid for later ones.
    static const std::vector<Rule> table = [] {
        // Takes a name with at most one qualifier, such as t.a. The inner group does not capture,
        // so $1 is the whole name.
        const std::string column = R"(([A-Za-z_][\w$]*(?:\.[A-Za-z_][\w$]*)?))";
        // The outer parentheses make the whole list one capture: "UNIQUE constraint failed: t.a,
        // t.b" puts "t.a, t.b" in $1.
        const std::string columns =
            "(" + std::string(R"([A-Za-z_][\w$.]*(?:, [A-Za-z_][\w$.]*)*)") + ")";
        struct Text {
            std::string english;
            const char* spanish;
            bool keep_engine;
        };
        // Later rules also read the Spanish put in by earlier ones, so a wording must not contain
        // English that a rule further down matches. The x in R"x(...)x" lets a pattern hold a
        // parenthesis followed by a quote, which would otherwise end the literal.
        const std::vector<Text> texts = {
            {"UNIQUE constraint failed: " + columns,
             "ya hay una fila con el mismo valor de $1 (no puede repetirse)", false},
            {"PRIMARY KEY must be unique", "ya hay una fila con la misma llave primaria", false},
            {"NOT NULL constraint failed: " + columns,
             "falta el valor de $1, que no puede quedar vacío", false},
            {R"(CHECK constraint failed: ([^\s,;]+))",
             "el valor no cumple la condición $1 de la tabla", false},
            {"FOREIGN KEY constraint failed", "la fila nombra otra que no existe (llave foránea)",
             false},
            {"constraint failed", "la base de datos rechazó la fila por una de sus restricciones",
             true},
            {R"(database table is locked(?:: \w+)?)",
             "una tabla de la base de datos está bloqueada por otra operación en curso", true},
            // Who holds the database, when the run locks know: asked when it is met.
            {"database is locked", kBusyMark, true},
            {"database or disk is full",
             "el disco de la base de datos está lleno: libere espacio y vuelva a intentarlo", true},
            {"file is (?:encrypted or is )?not a database", "el archivo no es una base de datos",
             true},
            {"database disk image is malformed", "el archivo de la base de datos está dañado",
             true},
            {"attempt to write a readonly database",
             "la base de datos es de solo lectura: revise los permisos del archivo y de su "
             "carpeta",
             true},
            {"unable to open database file",
             "no se pudo abrir el archivo de la base de datos: revise la ruta y los permisos",
             true},
            {"disk I/O error", "falló la lectura o la escritura del disco de la base de datos",
             true},
            {"database schema has changed",
             "el esquema de la base de datos cambió durante la operación", true},
            {"locking protocol", "falló el protocolo de bloqueo de la base de datos", true},
            {"out of memory", "no hay memoria suficiente", true},
            {"SQL logic error", "error en la sentencia SQL", true},
            {"bad parameter or other API misuse", "uso indebido de la base de datos", true},
            {"unknown error", "error desconocido de la base de datos", true},
            {"no such table: " + column, "no existe la tabla $1", false},
            {"no such column: " + column, "no existe la columna $1", false},
            {R"(no such function: (\w+))", "no existe la función $1", false},
            {R"x(near "([^"]*)": syntax error)x", "error de sintaxis cerca de \"$1\"", false},
            {"incomplete input", "la sentencia está incompleta", false},
            {"ambiguous column name: " + column,
             "el nombre de columna $1 es ambiguo: indique su tabla", false},
            {R"(table (\S+) already exists)", "la tabla $1 ya existe", false},
            {R"(table (\S+) has (\d+) columns but (\d+) values were supplied)",
             "la tabla $1 tiene $2 columnas y se dieron $3 valores", false},
            {R"((\d+) values for (\d+) columns)", "$1 valores para $2 columnas", false},
            {R"(wrong number of arguments to function (\w+)\(\))",
             "la función $1() no lleva ese número de argumentos", false},
            {R"(cannot modify (\w+) because it is a view)",
             "no se puede modificar $1: es una vista", false},
            {"cannot start a transaction within a transaction",
             "no se puede iniciar una transacción dentro de otra", false},
            {"cannot commit - no transaction is active",
             "no hay una transacción abierta que confirmar", false},
            {"cannot rollback - no transaction is active",
             "no hay una transacción abierta que deshacer", false},
            {"datatype mismatch", "el tipo del valor no corresponde al de la columna", false},
            {"string or blob too big", "el valor es demasiado grande para la base de datos", false},
            {"not authorized", "la sentencia no está permitida", false},
            {R"(\binterrupted\b)", "la operación se interrumpió", false},
            {"no database is open", "no hay una base de datos abierta", false},
            {"cannot open database", "no se pudo abrir la base de datos", true},
            // The date functions the engine is given.
            {R"x(\b(\w+): unknown date part)x", "$1: parte de fecha desconocida", false},
            {R"x(\b(\w+): the result is outside the dates)x",
             "$1: el resultado queda fuera de las fechas posibles", false},
            // The PostgreSQL server's primary messages.
            {R"x(duplicate key value violates unique constraint "([^"]+)")x",
             "ya hay una fila con el mismo valor de la llave \"$1\" (no puede repetirse)", false},
            {R"x(null value in column "([^"]+)"(?: of relation "([^"]+)")? violates not-null constraint)x",
             "falta el valor de la columna \"$1\", que no puede quedar vacío", false},
            {R"x(relation "([^"]+)" does not exist)x", "no existe la tabla \"$1\"", false},
            {R"x(column "([^"]+)" does not exist)x", "no existe la columna \"$1\"", false},
            {R"x(syntax error at or near "([^"]*)")x", "error de sintaxis cerca de \"$1\"", false},
            {R"x(syntax error at end of input)x", "la sentencia está incompleta", false},
            {R"x(database "([^"]+)" does not exist)x",
             "no existe la base de datos \"$1\" en el servidor", false},
            {R"x(password authentication failed for user "([^"]+)")x",
             "el servidor no aceptó la contraseña del usuario \"$1\"", false},
            {"deadlock detected", "dos procesos se bloquearon el uno al otro; vuelva a intentarlo",
             true},
            {"canceling statement due to lock timeout",
             "se agotó la espera de un bloqueo: otro proceso escribe las mismas filas; vuelva a "
             "intentarlo cuando termine",
             true},
            {"could not serialize access due to concurrent update",
             "otro proceso cambió las mismas filas a la vez; vuelva a intentarlo", true},
            {"current transaction is aborted, commands ignored until end of transaction block",
             "la transacción ya había fallado: lo que siguió no se hizo", true},
            {"server closed the connection unexpectedly",
             "el servidor cerró la conexión de forma inesperada", true},
            {"no connection to the server", "no hay conexión con el servidor", true},
            {"No space left on device", "no queda espacio en el disco", true},
            {"the transaction failed and was rolled back", "la transacción falló y se deshizo",
             false},
            {"Creates Duplicate Key", "la llave quedaría repetida", false},
            {"File Driver Error", "error de la base de datos", false},
            {"Record Not Available", "no hay más registros", false},
            {"No Record Found", "no se encontró el registro", false},
            {"File Not Open", "la tabla no está abierta", false},
            {"File Not Found", "no se encontró el archivo", false},
            {"Access Denied", "acceso denegado", false},
            {"Invalid File Name", "nombre de archivo no válido", false},
            {"File System Error", "error del sistema de archivos", false},
        };
        std::vector<Rule> out;
        out.reserve(texts.size());
        // The fragment is derived from the same string the regex is compiled from, so a changed
        // pattern cannot leave an old fragment behind.
        for (const Text& t : texts)
            out.push_back(
                {std::regex(t.english), plain_words(t.english), t.spanish, t.keep_engine});
        return out;
    }();
    return table;
}

}  // namespace

// A message that no rule matches comes back unchanged, with engine empty. For "2 values for 3
// columns" the piece " values for " is found, $1 is 2 and $2 is 3, and the text becomes "2 valores
// para 3 columnas".
OfficeWords office_words(std::string_view message) {
    OfficeWords words{std::string(message), {}};
    for (const Rule& rule : rules()) {
        // Looks in the current text, not the original message: once the UNIQUE rule has replaced
        // its words, the general "constraint failed" rule no longer finds them.
        if (words.text.find(rule.words) == std::string::npos) continue;
        std::smatch found;
        // A working copy that shrinks as matches are consumed, while the replaced text grows in
        // changed; words.text stays whole until the rule is done.
        std::string rest = words.text;
        std::string changed;
        bool any = false;
        // Each occurrence in turn, so that the English kept is what was replaced.
        while (std::regex_search(rest, found, rule.english)) {
            any = true;
            // The pieces follow the order of the table, not of the message: "disk I/O error:
            // database is locked" keeps "database is locked; disk I/O error", since the locked
            // rule comes first.
            if (rule.keep_engine) {
                if (!words.engine.empty()) words.engine += "; ";
                words.engine += found.str();
            }
            // The busy mark is compared by content and never shown. Its words are asked for at
            // each match, not when the table is built, because the holder can change between
            // messages; they also bypass format, so a $ in them is not expanded.
            changed += found.prefix().str() + (rule.spanish == std::string_view(kBusyMark)
                                                   ? rt::busy_database_words()
                                                   : found.format(rule.spanish));
            // found points into rest, so this assignment must come last, after the prefix, the
            // match and the captures have been used. Each match takes at least one character, so
            // rest gets shorter and the loop ends.
            rest = found.suffix().str();
        }
        // rest now holds what followed the last match, and is needed to complete the text.
        if (any) words.text = changed + rest;
    }
    return words;
}

}  // namespace host
