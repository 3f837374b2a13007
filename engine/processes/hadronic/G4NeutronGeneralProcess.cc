/*
 * Forwards three processes to the base constructor, in the channel order elastic, inelastic,
 * capture, together with the neutron definition.
 */
#include "G4NeutronGeneralProcess.hh"

#include "G4Neutron.hh"

G4NeutronGeneralProcess::G4NeutronGeneralProcess(G4HadronicProcess* elastic,
                                                 G4HadronicProcess* inelastic,
                                                 G4HadronicProcess* capture, const G4String& name)
    : G4HadronGeneralProcess({elastic, inelastic, capture}, G4Neutron::Definition(), name) {}
