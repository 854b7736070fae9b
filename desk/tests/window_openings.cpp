/*
 * Reads a tree of C++ sources without compiling them and follows the names in their code to tell
 * which windows a given piece of code makes. Each file is cut into tokens, and the tokens are
 * shared out among nodes: one for the file itself, one for each class and one for each function
 * defined at namespace level. The constructor does all the reading and indexing; the queries then
 * work on node numbers and resolve names by file, namespace and using directives. What a node
 * refers to is worked out once and cached, so the nodes must not change after construction.
 */
#include "window_openings.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <sstream>

namespace openings {

namespace {

bool name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The last component of a qualified name, and what stands before it.
std::string own_name(const std::string& q) {
    // For "A::B::c" this gives "c", and qualifier() gives "A::B"; a name without "::" is its own
    // last component and has an empty qualifier.
    const auto at = q.rfind("::");
    return at == std::string::npos ? q : q.substr(at + 2);
}
std::string qualifier(const std::string& q) {
    const auto at = q.rfind("::");
    return at == std::string::npos ? std::string() : q.substr(0, at);
}
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A text is excluded, so a literal "{" or "(" in the source is not mistaken for code.
bool is(const Token& t, const char* text) {
    return t.kind != Token::Text && t.text == text;
}

}  // namespace

// Comments, preprocessor lines and character literals leave no token, and a qualified name is a
// single one. Unclosed comments and texts run to the end of the source.
std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    const std::size_t n = s.size();
    // True while only blanks have been met on the line, so an indented # still opens a directive
    // and one further along does not.
    bool line_start = true;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            line_start = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A preprocessor line, with its continuations.
        if (c == '#' && line_start) {
            while (i < n && s[i] != '\n') i += s[i] == '\\' && i + 1 < n ? 2 : 1;
            // The newline itself is left for the next turn, which sets line_start again.
            continue;
        }
        line_start = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const auto end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            continue;
        }
        // A raw text: R"delimiter( ... )delimiter".
        if (c == 'R' && i + 1 < n && s[i + 1] == '"' &&
            (i == 0 || !name_char(s[i - 1]) || s[i - 1] == '8' || s[i - 1] == 'L')) {
            const auto open = s.find('(', i + 2);
            if (open != std::string::npos) {
                // The text closes only at its own delimiter: for R"x(a)b)x" the closing mark is
                // )x" and the text is a)b.
                const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
                const auto end = s.find(close, open + 1);
                const std::size_t stop = end == std::string::npos ? n : end;
                if (!out.empty() && out.back().kind == Token::Name &&
                    (out.back().text == "u8" || out.back().text == "L"))
                    out.pop_back();
                out.push_back({Token::Text, s.substr(open + 1, stop - open - 1)});
                i = end == std::string::npos ? n : end + close.size();
                continue;
            }
        }
        if (c == '"') {
            std::string text;
            ++i;
            while (i < n && s[i] != '"') {
                // The character after a backslash is taken as it stands, so an escaped quote does
                // not end the text; \n gives the letter n.
                if (s[i] == '\\' && i + 1 < n) {
                    text += s[i + 1];
                    i += 2;
                } else {
                    text += s[i++];
                }
            }
            ++i;
            // Adjacent texts are one.
            if (!out.empty() && out.back().kind == Token::Text) {
                out.back().text += text;
            } else {
                out.push_back({Token::Text, text});
            }
            continue;
        }
        // Dropping the literal matters for '{' and '"': kept as code, they would upset the count
        // of braces or open a text. The backslash steps over two characters, so '\'' ends at its
        // last quote.
        if (c == '\'') {
            // A digit separator (1'000) is part of its number; a character literal is dropped.
            ++i;
            while (i < n && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Separators and exponent signs stay inside, so 1'000 and 1.5e-3 are one token each.
            // The look back at s[i - 1] has a character to read, as the first one is a digit or a
            // dot.
            while (i < n &&
                   (name_char(s[i]) || s[i] == '.' ||
                    (s[i] == '\'' && i + 1 < n && name_char(s[i + 1])) ||
                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
                ++i;
            // The value is of no use to the readers of the tokens, so a number of any size becomes
            // "0".
            out.push_back({Token::Punct, "0"});
            continue;
        }
        if (name_start(c) || (c == ':' && i + 2 < n && s[i + 1] == ':' && name_start(s[i + 2]))) {
            // A name with its qualifiers: A::B::c (a leading :: dropped).
            std::string name;
            if (c == ':') i += 2;
            for (;;) {
                const std::size_t from = i;
                while (i < n && name_char(s[i])) ++i;
                name += s.substr(from, i - from);
                std::size_t j = i;
                while (j < n && s[j] == ' ') ++j;
                // Spaces around "::" are passed over, so "A :: B" gives "A::B". The "::" is joined
                // only when a name follows; in "A::*" it is left to become a token of its own.
                if (j + 2 < n && s[j] == ':' && s[j + 1] == ':') {
                    std::size_t k = j + 2;
                    while (k < n && s[k] == ' ') ++k;
                    if (k < n && name_start(s[k])) {
                        name += "::";
                        i = k;
                        continue;
                    }
                }
                break;
            }
            out.push_back({Token::Name, name});
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '>') {
            // Kept whole so that references() can tell a member reached through a pointer from a
            // plain name.
            out.push_back({Token::Punct, "->"});
            i += 2;
            continue;
        }
        if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            out.push_back({Token::Punct, "::"});
            i += 2;
            continue;
        }
        // One character to a token: ">>" comes out as two ">", which lets the counts of angle
        // brackets close two template levels, as in A<B<int>>.
        out.push_back({Token::Punct, std::string(1, c)});
        ++i;
    }
    return out;
}

// Works in passes whose order matters: all files are read first, then the names are indexed, and
// only then are members matched to classes, since a class may stand in a file read after its
// member's.
Sources::Sources(const std::filesystem::path& root, const std::set<std::string>& skipped) {
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string leaf = it->path().filename().string();
        // Matched by the directory's own name at any depth; "build-debug" is passed over like
        // "build".
        if (it->is_directory() && (skipped.count(leaf) || leaf.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        const auto ext = it->path().extension();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(it->path());
    }
    // The order of a directory's entries is unspecified; sorting makes the node numbers the same
    // on each run over the same files.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        // Paths are kept relative to the root, and the file names given to the queries are
        // compared with them as strings.
        read(std::filesystem::relative(f, root).string(), text.str());
    }
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        if (nodes_[i].kind == Node::Class) classes_.emplace(nodes_[i].name, i);
        if (nodes_[i].kind == Node::Function) functions_.emplace(nodes_[i].name, i);
    }
    // A member defined outside its class is part of the class's code: the class names it,
    // and its own code is read where it is written.
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
        Node& n = nodes_[i];
        // A function in a namespace has a "::" too: "ui::open" asks for a class "ui" and, finding
        // none, stays a function, while "ui::Main::open" finds the class Main.
        if (n.kind != Node::Function || n.full.find("::") == std::string::npos) continue;
        // The empty scope makes resolve_class() match by the qualifier alone, with no test of
        // visibility.
        const auto owner = resolve_class(qualifier(n.full), n.file, "");
        if (owner.empty()) continue;
        n.kind = Node::Member;
        // From here on the names in the member's body are looked up from inside its class,
        // whatever way its qualifier was written.
        n.ns = scope_of(owner.front());
        members_.emplace(owner.front(), i);
    }
    // Built anew because the members just matched must no longer be found as free functions; they
    // are reached through members_.
    functions_.clear();
    for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
        if (nodes_[i].kind == Node::Function) functions_.emplace(nodes_[i].name, i);
}

// Goes through the tokens once with a stack of open scopes. Each "{" is judged by the header
// gathered before it: a namespace, a class, a block of the code in hand, a constructor's further
// initialisers, or a function or variable.
void Sources::read(const std::string& file, const std::string& source) {
    const std::vector<Token> tokens = tokenize(source);
    struct Scope {
        bool ns = false;    // a namespace (or the file, or extern "C"): its code is no body
        bool body = false;  // a function's body, where a class is the function's own
        // The node that receives the tokens of this scope.
        int node = -1;
        // Empty or ending in "::", so that a name can be appended as it is.
        std::string name_space;
        // Set inside an unnamed namespace and handed down to the scopes within; it makes their
        // nodes file_local.
        bool local = false;
    };
    const int file_node = static_cast<int>(nodes_.size());
    // This node takes the code at namespace level, so it must exist before the first token is
    // shared out.
    nodes_.push_back({Node::FileLevel, file, file, file, "", true, {}, {}});
    std::vector<Scope> scopes = {{true, false, file_node, "", false}};
    std::vector<Token> header;  // what came since the last ; { or } of this scope
    // In "X::X() : a{1}, b{2} { ... }" the first "{" makes the function's node; the next header
    // starts with "," and the last is empty, so both return to that node.
    int last_body = -1;         // the body a constructor's initialisers continue

    auto new_node = [&](Node n) {
        nodes_.push_back(std::move(n));
        // Callers keep the number and not a reference, because a later push_back may move the
        // nodes.
        return static_cast<int>(nodes_.size()) - 1;
    };
    // The class a header defines ("struct X final : public A, B"), or none.
    // Past the angle brackets that open at `at`: the token after the matching ">".
    auto past_angles = [&](std::size_t at) {
        // For "<A<int>> x" the depth goes 1, 2, 1, 0 and the result is the place of x. If the
        // brackets do not close, it is the header's size.
        int depth = 0;
        for (; at < header.size(); ++at) {
            if (is(header[at], "<")) ++depth;
            if (is(header[at], ">") && --depth == 0) return at + 1;
        }
        return at;
    };
    // The class a header defines ("template <class T> struct X final : public A, B<T>"), or
    // none: a keyword after a "(" or an "=" is a parameter's or a variable's type.
    auto class_header = [&](std::string& name, std::vector<std::string>& bases) {
        std::size_t k = 0;
        if (header.size() > 1 && is(header[0], "template") && is(header[1], "<"))
            k = past_angles(1);
        for (; k < header.size(); ++k) {
            // "enum class" is turned away here, before its "class" is seen.
            if (is(header[k], "(") || is(header[k], "=") || is(header[k], "enum")) return false;
            if (is(header[k], "struct") || is(header[k], "class") || is(header[k], "union")) break;
        }
        std::size_t at = k + 1;
        while (at < header.size() && header[at].kind == Token::Name && header[at].text == "alignas")
            ++at;
        if (at >= header.size() || header[at].kind != Token::Name) return false;
        name = own_name(header[at].text);
        ++at;
        // A specialisation such as X<int> is filed under the plain name X.
        if (at < header.size() && is(header[at], "<")) at = past_angles(at);
        if (at < header.size() && header[at].kind == Token::Name && header[at].text == "final")
            ++at;
        // After the name only a ":" or the end of the header may come: in "struct tm now" the
        // second name shows that it is a variable.
        if (at < header.size() && !is(header[at], ":")) return false;
        // The bases, their template arguments left out.
        int depth = 0;
        for (std::size_t b = at + 1; b < header.size(); ++b) {
            if (is(header[b], "<")) ++depth;
            if (is(header[b], ">")) --depth;
            // A name inside angle brackets is an argument: ": public A, B<T>" gives A and B but
            // not T.
            if (depth != 0 || header[b].kind != Token::Name) continue;
            const std::string& t = header[b].text;
            if (t == "public" || t == "private" || t == "protected" || t == "virtual") continue;
            bases.push_back(t);
        }
        return true;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        Scope& here = scopes.back();
        if (is(t, "{")) {
            std::string cname;
            std::vector<std::string> bases;
            Scope next;
            // A new scope starts with the prefix and locality of the one around it; the branches
            // below only add to them.
            next.name_space = here.name_space;
            next.local = here.local;
            bool header_starts_body =
                header.empty() || is(header.front(), ",") || is(header.front(), ":");
            if (!header.empty() && is(header.front(), "namespace") && here.ns) {
                next.ns = true;
                next.node = file_node;
                if (header.size() > 1 && header[1].kind == Token::Name) {
                    // "namespace a::b" is one name token, so it adds "a::b::" in one step.
                    next.name_space += header[1].text + "::";
                } else {
                    next.local = true;
                }
            } else if (!header.empty() && is(header.front(), "extern") && here.ns) {
                next.ns = true;
                next.node = file_node;
            } else if (class_header(cname, bases)) {
                // A class inside a function's body is marked file_local as well, so code in other
                // files does not find it.
                Node n{Node::Class,
                       cname,
                       here.name_space + cname,
                       file,
                       here.name_space,
                       here.local || here.body,
                       bases,
                       {}};
                next.node = new_node(std::move(n));
                next.name_space += cname + "::";
                next.body = false;
            } else if (!here.ns) {
                // In a class this covers the methods written inside it: their code goes to the
                // class's node and they get none of their own.
                next.node = here.node;  // a block of the body in hand
                next.body = true;
            } else if (header_starts_body && last_body >= 0) {
                next.node = last_body;  // a constructor's initialisers go on
                next.body = true;
            } else {
                // A function's definition: the name before its first "(" (past a template's
                // parameters); a variable's initialiser: the name before its "=".
                std::size_t k = 0;
                // The template's parameters are skipped because a default such as "<int N = 0>"
                // would otherwise make the function look like a variable.
                if (!header.empty() && is(header[0], "template") && header.size() > 1 &&
                    is(header[1], "<")) {
                    int depth = 0;
                    for (k = 1; k < header.size(); ++k) {
                        if (is(header[k], "<")) ++depth;
                        if (is(header[k], ">") && --depth == 0) break;
                    }
                    ++k;
                }
                std::string fname;
                bool variable = false;
                for (std::size_t m = k; m < header.size(); ++m) {
                    if (is(header[m], "=")) {
                        variable = true;
                        break;
                    }
                    if (is(header[m], "(")) break;
                    // The last name before the "(" wins: "static int f(" gives f.
                    if (header[m].kind == Token::Name) fname = header[m].text;
                }
                bool is_static = false;
                for (const Token& h : header) is_static |= is(h, "static");
                next.body = true;
                if (fname.empty() || variable) {
                    // A variable's initialiser counts as code of the file.
                    next.node = file_node;
                } else {
                    // For "int A::f()" in namespace ui the name is "f", the full name "ui::A::f"
                    // and the ns "ui::A::".
                    Node n{
                        Node::Function,
                        own_name(fname),
                        here.name_space + fname,
                        file,
                        here.name_space + (qualifier(fname).empty() ? "" : qualifier(fname) + "::"),
                        here.local || is_static,
                        {},
                        {}};
                    next.node = new_node(std::move(n));
                }
            }
            // Remembered only on leaving namespace level, so blocks nested in a body do not
            // replace it.
            if (here.ns && !next.ns) last_body = next.node;
            // A block inside a body keeps its braces: a table's rows are told apart by them.
            if (next.node == here.node && !here.ns) nodes_[here.node].tokens.push_back(t);
            // The push may move the stack, so "here" must not be used after it.
            scopes.push_back(next);
            header.clear();
            continue;
        }
        if (is(t, "}")) {
            // The file's own scope stays on the stack even if a "}" has no partner.
            if (scopes.size() > 1) {
                // Copied, as the pop destroys the original. The brace is kept under the same
                // condition as its "{", so a node's braces stay in pairs.
                const Scope inner = scopes.back();
                scopes.pop_back();
                if (inner.node == scopes.back().node && !scopes.back().ns)
                    nodes_[inner.node].tokens.push_back(t);
            }
            header.clear();
            continue;
        }
        // A header is stored before its "{" is met, so a function's signature or a class's heading
        // belongs to the enclosing node, at namespace level the file's.
        if (scopes.back().node >= 0) nodes_[scopes.back().node].tokens.push_back(t);
        if (is(t, ";")) {
            header.clear();
            // A ";" at namespace level ends the definition, so no later "{" may be taken for its
            // initialisers.
            if (scopes.back().ns) last_body = -1;
            // A file's "using namespace X;".
            const auto& tk = nodes_[scopes.back().node].tokens;
            // Four tokens are tested because the ";" has already been stored. A directive inside a
            // function is noted too, and then holds for the whole file.
            if (tk.size() >= 4 && is(tk[tk.size() - 4], "using") &&
                is(tk[tk.size() - 3], "namespace") && tk[tk.size() - 2].kind == Token::Name)
                using_[file].push_back(tk[tk.size() - 2].text + "::");
            continue;
        }
        header.push_back(t);
    }
}

// Takes the unqualified name and gives the classes of that name from all files; empty when there
// is none.
std::vector<int> Sources::classes_named(const std::string& name) const {
    std::vector<int> out;
    auto [from, to] = classes_.equal_range(name);
    for (auto it = from; it != to; ++it) out.push_back(it->second);
    return out;
}

// Goes down the inheritance step by step: with B derived from A and C from B, asking for "A" gives
// both. Bases are compared by their last component only, so the argument must come without
// qualifiers and namespaces are not told apart.
std::set<int> Sources::derived_from(const std::string& base) const {
    std::set<int> out;
    std::vector<std::string> todo = {base};
    while (!todo.empty()) {
        const std::string b = todo.back();
        todo.pop_back();
        for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
            const Node& n = nodes_[i];
            if (n.kind != Node::Class) continue;
            bool made = false;
            for (const std::string& own : n.bases) made |= own_name(own) == b;
            if (!made) continue;
            // Only a class not met before is queued, which ends the search even if names form a
            // circle.
            if (out.insert(i).second) todo.push_back(n.name);
        }
    }
    return out;
}

// The way up, to the bases of the bases. Unlike derived_from(), it resolves each base from the
// file and scope of the class that names it; the starting class is kept out of the result.
std::set<int> Sources::bases_of(int node) const {
    std::set<int> out;
    std::vector<int> todo = {node};
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        for (const std::string& b : nodes_[c].bases) {
            for (int found : resolve_class(b, nodes_[c].file, scope_of(c)))
                if (found != node && out.insert(found).second) todo.push_back(found);
        }
    }
    return out;
}

// Gives -1 when the file has no such free function; a member matched to its class is not found
// here.
int Sources::function_in(const std::string& file, const std::string& name) const {
    auto [from, to] = functions_.equal_range(name);
    for (auto it = from; it != to; ++it)
        if (nodes_[it->second].file == file) return it->second;
    return -1;
}

// The prefix from which names in the node's code are looked up: for class Main in "ui::" it is
// "ui::Main::", for other nodes their ns as it stands.
std::string Sources::scope_of(int node) const {
    const Node& n = nodes_[node];
    return n.kind == Node::Class ? n.ns + n.name + "::" : n.ns;
}

bool Sources::visible(const Node& n, const std::string& name, const std::string& file,
                      const std::string& ns) const {
    // The "::" put before both sides makes the match begin at a whole component: "B::f" fits
    // "ui::B::f" but not "ui::AB::f".
    if (name.find("::") != std::string::npos) return ends_with("::" + n.full, "::" + name);
    // Code sees its own scope and those around it: from "ui::Main::" the scopes "ui::" and "" are
    // both in reach.
    if (ns.rfind(n.ns, 0) == 0) return true;
    if (auto u = using_.find(file); u != using_.end())
        for (const std::string& used : u->second)
            if (ends_with("::" + n.ns, "::" + used)) return true;
    return false;
}

// Prefers a class of the asking file, then one from a header, then one from another .cpp, and
// returns only the first group that has any. An empty ns drops the test of visibility, so an
// unqualified name then fits in any namespace.
std::vector<int> Sources::resolve_class(const std::string& name, const std::string& file,
                                        const std::string& ns) const {
    std::vector<int> same, header, other;
    auto [from, to] = classes_.equal_range(own_name(name));
    for (auto it = from; it != to; ++it) {
        const Node& c = nodes_[it->second];
        const bool qualified_here =
            name.find("::") == std::string::npos || ends_with("::" + c.full, "::" + name);
        // In the asking file itself neither visibility nor file_local counts; a file_local class
        // is found from nowhere else.
        if (c.file == file && qualified_here) {
            same.push_back(it->second);
        } else if (!c.file_local && (ns.empty() ? qualified_here : visible(c, name, file, ns))) {
            (ends_with(c.file, ".h") ? header : other).push_back(it->second);
        }
    }
    if (!same.empty()) return same;
    if (!header.empty()) return header;
    return other;
}

std::vector<int> Sources::resolve_function(const std::string& name, const std::string& file,
                                           const std::string& ns, bool called, bool value) const {
    const std::string own = own_name(name);
    const bool qualified = name.find("::") != std::string::npos;
    std::vector<int> same, other;
    auto [from, to] = functions_.equal_range(own);
    for (auto it = from; it != to; ++it) {
        const Node& f = nodes_[it->second];
        // A qualified name must fit in the asking file too, so "A::f" does not pick up a "B::f"
        // that stands beside it.
        if (qualified && !ends_with("::" + f.full, "::" + name)) continue;
        // Within the same file a bare mention is enough, called or not.
        if (f.file == file) {
            same.push_back(it->second);
            continue;
        }
        // A name only mentioned, not called, is taken from another file when qualified or
        // handed on as a value (rt::START(CONTROLESMUA, ...)).
        if (f.file_local || (!called && !qualified && !value)) continue;
        if (!visible(f, name, file, ns)) continue;
        other.push_back(it->second);
    }
    // A function of the asking file hides those of the same name elsewhere.
    return same.empty() ? other : same;
}

// Sorts what the tokens refer to into two sets: "named" for classes and functions mentioned,
// "made" for the classes among them taken as created.
Sources::Refs Sources::references(const std::vector<Token>& tk, const std::string& file,
                                  const std::string& ns) const {
    Refs out;
    for (std::size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].kind != Token::Name) continue;
        // The type of the object before "." or "->" is not known here, so the member's name is not
        // looked up.
        if (i > 0 && (is(tk[i - 1], ".") || is(tk[i - 1], "->"))) continue;
        const std::string& name = tk[i].text;
        const bool called = i + 1 < tk.size() && is(tk[i + 1], "(");
        // A class made here (X w; X{}; make_unique<X>), or one whose static member is named
        // (X::make()); a reference or a pointer to one only uses it.
        const bool pointer = i + 1 < tk.size() && (is(tk[i + 1], "&") || is(tk[i + 1], "*"));
        // Whatever is not followed by "&" or "*" counts as made, so a class given as a template
        // argument, as in unique_ptr<X>, does too.
        for (int c : resolve_class(name, file, ns)) {
            out.named.insert(c);
            if (!pointer) out.made.insert(c);
        }
        if (const std::string q = qualifier(name); !q.empty()) {
            for (int c : resolve_class(q, file, ns)) out.named.insert(c), out.made.insert(c);
        }
        // True for a bare argument, as g in "f(g, 1)" or "f(&g)": it stands between "(", "," or
        // "&" and "," or ")".
        const bool value = i > 0 && i + 1 < tk.size() &&
                           (is(tk[i - 1], "(") || is(tk[i - 1], ",") || is(tk[i - 1], "&")) &&
                           (is(tk[i + 1], ",") || is(tk[i + 1], ")"));
        for (int f : resolve_function(name, file, ns, called, value)) out.named.insert(f);
    }
    return out;
}

// Computes the node's references at the first request and gives back the stored set afterwards.
const Sources::Refs& Sources::references(int node) const {
    if (auto it = references_.find(node); it != references_.end()) return it->second;
    const Node& n = nodes_[node];
    Refs out = references(n.tokens, n.file, scope_of(node));
    // Reaching a class thus leads on to the code of its members written outside it.
    auto [from, to] = members_.equal_range(node);
    for (auto it = from; it != to; ++it) out.named.insert(it->second);
    // A recursive function or a class that mentions itself does not lead back to itself.
    out.named.erase(node);
    out.made.erase(node);
    // A class's own bases are named by its constructors: they are no window it opens.
    if (n.kind == Node::Class)
        for (int b : bases_of(node)) out.named.erase(b), out.made.erase(b);
    return references_[node] = std::move(out);
}

// Searches breadth first from the starting nodes through everything they name. A window met on the
// way is reported but not entered, so what that window opens in turn is not included; nodes in
// "own" are neither reported nor followed.
std::set<int> Sources::opened(const std::set<int>& start, const std::set<int>& windows,
                              const std::set<int>& own) const {
    // The starting nodes count as seen at once, so none is queued twice.
    std::set<int> found, seen(start.begin(), start.end());
    std::deque<int> todo(start.begin(), start.end());
    while (!todo.empty()) {
        const int n = todo.front();
        todo.pop_front();
        const Refs& refs = references(n);
        for (int r : refs.named) {
            if (own.count(r)) continue;
            // A window is opened where it is made; code that only holds one opens nothing.
            if (windows.count(r)) {
                // A window that is only named is not marked as seen, so another node that makes it
                // can still add it.
                if (refs.made.count(r)) found.insert(r);
            } else if (seen.insert(r).second) {
                todo.push_back(r);
            }
        }
    }
    return found;
}

}  // namespace openings
