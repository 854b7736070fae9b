// A run lock's holder and what it holds, as a refusal tells the office: in words, never the
// scope's codes (the company, the payroll's type and class, the month as 2027-01) nor the
// holder's process code or number, which go to the trace.
//
// WriterLocks::refusal() says "la nómina de enero de 2027, 1.ª quincena, la tiene marta en
// la liquidación de nómina desde las 10:42 del 01/01/2027; espere a que termine" (her
// computer and process in the trace); holder_text() says "usuario ana, equipo srv1, desde las
// 21:03 del 17/12/2026".
#pragma once

#include <string>

#include "data/run_lock.h"

namespace data {

// What a lock's scope holds ("la contabilización de la nómina de enero de 2027" for
// "Contabilización CIA 2027-01"), and the pronoun that stands for it ("la").
struct ScopeWords {
    std::string words, pronoun;
};
ScopeWords scope_words(const std::string& scope);

// How the words of a database held by a run that writes in one transaction begin.
constexpr const char* kDatabaseHeld = "la base de datos está ocupada: ";

// Who holds a lock and where: "marta en la liquidación de nómina desde las 10:42 del
// 01/01/2027".
std::string holder_words(const RunLockHolder& h);

// What the one refused waits on: "; espere a que termine" for a run that goes on, or that
// the holder's window waits on its person's answer to a question.
std::string waiting_words(const RunLockHolder& h);
// The same advice after words that name the holder and his question already (holder_text):
// "espere a que termine", or "espere a que luis responda y el proceso termine".
std::string wait_advice(const RunLockHolder& h);

// A holder's process in words with its article ("el cierre de la nómina", "la importación de
// datos"); "otro proceso" for one it does not know.
std::string process_named(const std::string& process);

// A holder's start ("2027-01-01 10:42:05") as "desde las 10:42 del 01/01/2027".
std::string since_words(const std::string& started);

}  // namespace data
