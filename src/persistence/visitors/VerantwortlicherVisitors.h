#pragma once
// The visitors of guardians (table `verantwortlicher`), of the pupil-guardian links (`schuelerverantwortlicher`),
// of a guardian's pupils, of the two guardian finders and of the guardian references of the person search.
class TVisitorFactoryRegistry;

void RegisterVerantwortlicherVisitorFactories(TVisitorFactoryRegistry& registry);
