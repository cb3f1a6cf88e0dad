// Searching the catalogue: a card matches when the folded query occurs anywhere in its folded texts, so
// "hrv" finds "HRV" and a query typed without accents still finds accented text.
import { methodSources } from './sources';
import type { EvidenceLevel } from './areas';
import { stepText, type MethodCard } from './types';

/** Lower case, decomposed, combining marks removed. @example foldForSearch('Énergie') // "energie" */
export function foldForSearch(text: string): string {
  return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
}

/** Name, summary, steps and limits (nested points included), each source's short and citation, decision ids. */
export function methodSearchText(card: MethodCard): string {
  const sources = card.sources.flatMap(({ key }) => [methodSources[key].short, methodSources[key].citation]);
  const steps = [...card.how, ...(card.caveats ?? [])].map(stepText);
  return foldForSearch([card.name, card.summary, ...steps, ...sources, ...card.decisions].join(' '));
}

export interface MethodFilter {
  readonly query: string;
  readonly level: EvidenceLevel | null;
}

/** The cards that pass the level filter and contain the trimmed, folded query, in catalogue order. */
export function filterMethodCards(
  cards: readonly MethodCard[],
  filter: MethodFilter,
  searchText: (card: MethodCard) => string = methodSearchText,
): MethodCard[] {
  const query = foldForSearch(filter.query.trim());
  return cards.filter(
    (card) => (filter.level === null || card.level === filter.level) && (query === '' || searchText(card).includes(query)),
  );
}
