// Concept variables: settings of one payroll concept whose value may depend on the employee.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The value (at most 20 characters) of the concept's variable for the current employee;
// blank when the concept has no row for it. Relation and argument are not used.
std::string VARCPTGEN(std::string_view concept_code, std::string_view relation,
                      std::string_view argument, std::string_view variable, std::uint8_t warn = 0);
// A procedure's fixed list of variables, read with VARCPTGEN (no warning) for one concept at
// a time. An answer that is the same for every employee while the concept-variable cache
// stands (nearly all are) is kept for the concept, and asked again it is given at once: a
// procedure that reads the same switches on every call reads each once per concept.
class ConceptSwitches {
  public:
    explicit ConceptSwitches(std::initializer_list<const char*> variables);
    template <std::size_t N>
    explicit ConceptSwitches(const std::array<std::string_view, N>& variables)
        : variables_(variables.begin(), variables.end()) {}
    // The value of variable number `which` of the list for the concept (good until the next
    // call).
    const std::string& value(std::string_view concept_code, std::size_t which);

    // The answers kept for one concept, for a procedure that reads several of its variables in
    // one call: a value whose `settled` is 1 is the one value() gives. Null when no answer is
    // kept now; good while forgotten() stays the same.
    struct Concept {
        std::string code;
        std::vector<std::string> values;
        std::vector<char> settled;  // 1: the value kept is the settled answer
    };
    const Concept* kept(std::string_view concept_code);
    // Changes whenever the answers kept are forgotten or may have moved.
    unsigned long long forgotten() const { return forgotten_; }

  private:
    // The concept's kept answers for the cache as it stands (made empty for a new concept);
    // null when answers are not kept now.
    Concept* concept_of(std::string_view concept_code);
    std::vector<std::string> variables_;
    std::vector<Concept> concepts_;
    std::string answer_;                 // the last answer not kept
    std::size_t last_ = 0;               // the concept of the last call
    unsigned long long generation_ = 0;  // the cache the answers kept are of
    unsigned long long forgotten_ = 0;
};

// The number of `variable` in a procedure's fixed list of the variables it reads through one
// ConceptSwitches; a variable not listed does not compile.
template <std::size_t N>
consteval std::size_t switch_number(const std::array<std::string_view, N>& variables,
                                    std::string_view variable) {
    for (std::size_t i = 0; i < N; ++i) {
        if (variables[i] == variable) return i;
    }
    throw "not a variable of the list";
}

// The value (at most 20 characters, clipped) of the one row with exactly that concept,
// relation, argument and variable; blank when there is none. Outside the cache a missing
// row is added when the named parameter "CrearCVR" says "Crear".
std::string O_VARCPT(std::string_view concept_code, std::string_view relation,
                     std::string_view argument, std::string_view variable, std::uint8_t warn = 0);
// The value (at most 20 characters) of the concept's variable in the agreement's
// variables (CVRV) for the current employee; the first row that applies decides, even
// when its value is blank.
std::string VARCPTVGEN(std::string_view agreement, std::string_view concept_code,
                       std::string_view variable, std::uint8_t warn);
// Empties the concept-variable cache GLO.QCVR and loads it. Selector "0": nothing; "%"
// and a concept code: that concept; "#": the concepts of the run's concept queue; "1": the
// concepts with a computation policy; "2": every row; any other (blank included): the
// concepts with a final-settlement policy. The last three load nothing while the named
// parameter "BRAM:CargarCVR" is "N".
void O_CARGARCVR(std::string_view selector = {});
// The agreement variables have no cache: nothing to load.
void O_CARGARCVRV();

// The concept-variable cache held for a run that reads it line by line: loaded whole when
// the caller has not loaded it, and emptied again at the end of the run only then.
class ConceptVariablesForRun {
  public:
    ConceptVariablesForRun();
    ~ConceptVariablesForRun();
    ConceptVariablesForRun(const ConceptVariablesForRun&) = delete;
    ConceptVariablesForRun& operator=(const ConceptVariablesForRun&) = delete;

  private:
    bool own_;
};
