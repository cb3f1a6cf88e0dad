// Builders of a card's `sources` list: a card lists its basis sources, then its context sources.
import type { SourceId } from './sourceIds';
import type { SourceRef } from './types';

export function basisSources(...keys: SourceId[]): SourceRef[] {
  return keys.map((key) => ({ key, role: 'basis' }));
}

export function contextSources(...keys: SourceId[]): SourceRef[] {
  return keys.map((key) => ({ key, role: 'context' }));
}
