// Concept variables: settings of one payroll concept whose value may depend on the employee.
#pragma once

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

namespace conceptvars {

// A variable's name, numbered once for the process at its making. A question by a Name finds
// the kept answer by that number, without reading the name's text. Made once where it is
// asked often (a constant of the asking file, or a member of a long-lived object).
class Name {
  public:
    explicit Name(std::string_view text);
    std::string_view text() const { return text_; }
    std::uint32_t number() const { return number_; }

  private:
    std::string text_;
    std::uint32_t number_;
};

// A variable's name written in the program as a literal: its text stays where it is, so the
// name is known by where it stands, without reading it. (A text made at run time, or a
// local array, does not compile as one.)
class Literal {
  public:
    template <std::size_t N>
    consteval Literal(const char (&text)[N]) : text_(text, N - 1) {}
    std::string_view text() const { return text_; }

  private:
    std::string_view text_;
};

// What VARCPTGEN gives, as a view of the answer kept: good until the calling thread's next
// question of the concept variables (copied where it is kept longer).
std::string_view answer(std::string_view concept_code, std::string_view variable,
                        std::uint8_t warn = 0);
std::string_view answer(std::string_view concept_code, const Name& variable, std::uint8_t warn = 0);
std::string_view answer(std::string_view concept_code, Literal variable, std::uint8_t warn = 0);

}  // namespace conceptvars

// A procedure's fixed list of variables, read as VARCPTGEN reads them (no warning) for one
// concept at a time, by their names' numbers.
class ConceptSwitches {
  public:
    explicit ConceptSwitches(std::initializer_list<const char*> variables);
    // The value of variable number `which` of the list for the concept (good until the next
    // call).
    const std::string& value(std::string_view concept_code, std::size_t which);

  private:
    std::vector<conceptvars::Name> variables_;
    std::string answer_;
};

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
