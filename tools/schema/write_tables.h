// The C++ text of what src/tables serves as constant data.
#pragma once

#include <string>

#include "schema/editor_model.h"
#include "schema/model.h"

namespace qvl::schema {

std::string ParamNumbersHeader(const Schema& schema);
std::string EffectParamNumbersHeader(const Schema& schema);
std::string BlockCatalogueHeader(const Schema& schema);

// The INIT values, the effect types' runs and the address map.
std::string TableDataHeader(const Schema& schema);
std::string DescriptorsSource(const Schema& schema);

// The automation table, its addresses and the path lists.
std::string AutomationSource(const EditorModel& editor);

}  // namespace qvl::schema
