// The decision log the Methods panel points to (docs/decisions.md) holds one entry for each decision a card
// cites, in id order, and each entry names the cards that cite it.
import { describe, expect, it } from 'vitest';
import log from '../../docs/decisions.md?raw';
import { methodCards } from './cards';

const entries = log.split(/^(?=## )/m).slice(1);
const entryId = (entry: string) => /^## (D\d+) · \S/.exec(entry)?.[1];
const decisionNumber = (id: string) => Number(id.slice(1));

function citingCards(): Map<string, string[]> {
  const cited = new Map<string, string[]>();
  for (const card of methodCards) for (const id of card.decisions) cited.set(id, [...(cited.get(id) ?? []), card.id]);
  return cited;
}

describe('the decision log', () => {
  it('has an entry for every decision a card cites, none for one no card cites, in id order', () => {
    const ids = entries.map(entryId);
    const cited = [...citingCards().keys()].sort((a, b) => decisionNumber(a) - decisionNumber(b));
    expect(ids).toEqual(cited);
  });

  it('names in each entry the cards that cite it', () => {
    const cited = citingCards();
    for (const entry of entries) {
      const named = [...entry.matchAll(/`([a-z0-9-]+)`/g)].map(([, card]) => card);
      expect(named.sort(), entryId(entry)).toEqual([...(cited.get(entryId(entry) ?? '') ?? [])].sort());
    }
  });
});
