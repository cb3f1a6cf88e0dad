// The Methods view's list of every source, sorted by citation, each with the cards that cite it.
import type { SourceId } from './sourceIds';
import type { MethodCard, MethodSource } from './types';

export interface BibliographyEntry {
  readonly id: SourceId;
  readonly source: MethodSource;
  /** The citing cards in catalogue order. */
  readonly usedBy: readonly MethodCard[];
}

export function bibliography(
  sources: Readonly<Record<SourceId, MethodSource>>,
  cards: readonly MethodCard[],
): BibliographyEntry[] {
  return (Object.entries(sources) as [SourceId, MethodSource][])
    .map(([id, source]) => ({ id, source, usedBy: cards.filter((card) => card.sources.some((ref) => ref.key === id)) }))
    .sort((a, b) => a.source.citation.localeCompare(b.source.citation));
}
