/*
 * Creates and copies the mappings a collection owns.
 */
#include "controls/TreeObjectMappings.h"

TTreeObjectMapping* TTreeObjectMappings::Add() {
    FItems.push_back(std::make_unique<TTreeObjectMapping>());
    return FItems.back().get();
}

void TTreeObjectMappings::Assign(const TTreeObjectMappings& source) {
    // Without this check, clear() would destroy the very mappings that are to be copied.
    if (&source == this)
        return;
    FItems.clear();
    for (const TTreeObjectMapping* mapping : source)
        FItems.push_back(std::make_unique<TTreeObjectMapping>(*mapping));
}
