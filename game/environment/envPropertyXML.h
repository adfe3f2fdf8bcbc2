// envPropertyXML: reads an environment object's properties from an XML document, value by value.
#pragma once

class qkXMLNode;
class qpProperty;

// Reads every element of the document that names a property of the tree below the node into the instance's
// variable: element order carries no meaning, an element that names no property is skipped, a property
// without an element keeps its value, and a value that does not parse, or parses to a number that is not
// finite, leaves its property unchanged while the other elements are still read. A read-only property takes
// the file's value (its owner puts back what it must keep).
void envReadPropertiesXML(qpProperty* node, qkXMLNode& element, void* instance);
// Loads the file as an XML document and reads it as above; false, reading nothing, when it is not one.
bool envReadPropertiesFile(qpProperty* root, const char* path, void* instance);
