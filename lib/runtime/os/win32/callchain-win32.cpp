// Windows takes no call chains: failures there are shown without places.
#include "callchain.h"

void takeSignalChain(CallChain& chain, void*) { chain.clear(); }

void takeChainHere(CallChain& chain) { chain.clear(); }
