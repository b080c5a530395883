#pragma once
// The model asks whether the logged-in user holds a right (TBaseObject::Save asks for right 3) through this
// interface, which the application data implements; the object model cannot include it (it sits above).
class IRechteProvider {
public:
    virtual ~IRechteProvider() = default;
    virtual bool HatRecht(int right) const = 0;
};

// Not owned: the provider outlives every save. Without one (program start, before a login) nobody holds a right.
void SetRechteProvider(const IRechteProvider* provider);
const IRechteProvider* RechteProvider();

// The rule by which commands, frames and dialogs are gated: an item with this Tag may stay enabled when the tag is
// 0, or the provider grants right 1 or the right of that number. Without a provider only tag 0 passes.
bool RechtErlaubt(const IRechteProvider* provider, int tag);
