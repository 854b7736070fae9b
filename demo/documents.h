// What the demo's documents and certificates print: the currency word, each employee's sex,
// place of issue of the identity document and contract, and the average salary's concept.
#pragma once

namespace demo {

bool make_documents_demo();

}  // namespace demo
