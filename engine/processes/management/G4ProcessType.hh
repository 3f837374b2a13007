/*
 * Tags a process by its kind; values follow position, so inserting one renumbers those after it.
 */
#pragma once

enum G4ProcessType {
  fNotDefined,
  fTransportation,
  fElectromagnetic,
  fOptical,
  fHadronic,
  fPhotolepton_hadron,
  fDecay,
  fGeneral,
  fParameterisation,
  fUserDefined,
  fParallel,
  fPhonon,
  fUCN
};
