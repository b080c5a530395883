#pragma once
// The visitors of committee memberships (tables `fachkonferenzteilnahme`, `gesamtkonferenz`, `schulvorstand`,
// `klassenkonferenz`), of the person-side and subject-side references to them, and the readers of the pupil and
// guardian committee summaries.
class TVisitorFactoryRegistry;

void RegisterKonferenzVisitorFactories(TVisitorFactoryRegistry& registry);
