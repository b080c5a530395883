#pragma once
// The visitors of the ident-number sequences (table `ident`, advanced by the stored function GetUniqueIdentCount).
class TVisitorFactoryRegistry;

void RegisterIdentVisitorFactories(TVisitorFactoryRegistry& registry);
