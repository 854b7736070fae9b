// What the sources' code opens, read from the sources themselves: every class and function
// body, the classes a body makes (a local, a member, make_unique, a temporary) and the
// functions it calls or names, so that what a window's code reaches through the free
// functions it calls can be followed to the windows it makes.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace openings {

struct Token {
    enum Kind { Name, Punct, Text } kind = Punct;
    std::string text;  // a name with its qualifiers ("BENO2::SLCMUA"), a sign, a text's value
};

// A class or function body of the sources, or the code of one file outside every body.
struct Node {
    enum Kind { Class, Function, Member, FileLevel } kind = FileLevel;
    std::string name;                // the class's or function's own name ("Winlq", "SLCMUA")
    std::string full;                // with its namespaces and qualifiers ("BENO2::SLCMUA")
    std::string file;                // relative to the sources' root
    std::string ns;                  // the namespaces it is defined in ("TOSK4::")
    bool file_local = false;         // in an anonymous namespace or static
    std::vector<std::string> bases;  // a class's bases, as its header names them
    std::vector<Token> tokens;       // its code
};

class Sources {
  public:
    // Reads every .h and .cpp under `root` but the folders `skipped` (by their own names;
    // any folder whose name starts with "build" too).
    Sources(const std::filesystem::path& root, const std::set<std::string>& skipped);

    const std::vector<Node>& nodes() const { return nodes_; }
    // Classes made from the class `base` (by its own name), directly or through others.
    std::set<int> derived_from(const std::string& base) const;
    // The node's bases and theirs, as nodes.
    std::set<int> bases_of(int node) const;
    // The class nodes of that name.
    std::vector<int> classes_named(const std::string& name) const;
    // The function node defined in `file` whose name is `name`; -1 when there is none.
    int function_in(const std::string& file, const std::string& name) const;

    // The nodes the code `tokens` (written in `file`, in namespace `ns`) names: the classes
    // it makes, those it only holds by reference or pointer, the functions it calls.
    struct Refs {
        std::set<int> named, made;
    };
    Refs references(const std::vector<Token>& tokens, const std::string& file,
                    const std::string& ns) const;
    const Refs& references(int node) const;

    // The windows (of `windows`) that the code of `start` reaches without passing through
    // another window, leaving out `own` (the opener itself and its bases).
    std::set<int> opened(const std::set<int>& start, const std::set<int>& windows,
                         const std::set<int>& own) const;

  private:
    void read(const std::string& file, const std::string& source);
    // The namespaces a node's code is written in (a class's members see the class too).
    std::string scope_of(int node) const;
    // Whether code of `file` in namespace `ns` naming `name` can mean `n`.
    bool visible(const Node& n, const std::string& name, const std::string& file,
                 const std::string& ns) const;
    // The classes code of `file` in `ns` means by `name`; `ns` empty: by its qualifiers alone.
    std::vector<int> resolve_class(const std::string& name, const std::string& file,
                                   const std::string& ns) const;
    std::vector<int> resolve_function(const std::string& name, const std::string& file,
                                      const std::string& ns, bool called, bool value) const;

    std::vector<Node> nodes_;
    std::multimap<std::string, int> classes_, functions_;    // by their own name
    std::multimap<int, int> members_;                        // a class's members defined outside it
    std::map<std::string, std::vector<std::string>> using_;  // a file's using namespace
    mutable std::map<int, Refs> references_;
};

// A source's tokens without its comments, preprocessor lines and character literals.
std::vector<Token> tokenize(const std::string& source);

}  // namespace openings
