import { describe, expect, it } from 'vitest';
import { methodCards } from './cards';
import { countByLevel, groupByArea } from './groups';
import { findMethodCard } from './lookups';
import { filterMethodCards, foldForSearch, methodSearchText } from './search';
import type { MethodCard } from './types';

const ids = (cards: readonly MethodCard[]) => cards.map((card) => card.id);
const search = (query: string, level: MethodCard['level'] | null = null) =>
  ids(filterMethodCards(methodCards, { query, level }));

describe('foldForSearch', () => {
  it.each([
    ['HRV', 'hrv'],
    ['Énergie Über Ångström', 'energie uber angstrom'],
    ['Tandá', 'tanda'],
    ['Z5a · 42.2 km', 'z5a · 42.2 km'],
    ['', ''],
  ])('folds %j to %j', (text, folded) => {
    expect(foldForSearch(text)).toBe(folded);
  });
});

describe('methodSearchText', () => {
  const text = methodSearchText(findMethodCard('season-forecast')!);

  it.each([
    ['name', 'season forecast'],
    ['a nested point', 'durability moves in score points'],
    ['the text after a nested list', 'so the band widens with time'],
    ['a limit', 'it forecasts what the plan trains'],
    ["a source's short", 'sports med 2015a'],
    ["a source's citation", 'vo2max trainability and high intensity'],
    ['a decision id', 'd116'],
  ])('holds %s', (_, part) => {
    expect(text).toContain(part);
  });
});

describe('filterMethodCards', () => {
  it('matches every card with neither query nor level', () => {
    expect(search('   ')).toHaveLength(74);
  });

  it('finds HRV whatever the case and the accents of the query', () => {
    expect(search('hrv')).toContain('hrv');
    expect(search(' HRV ')).toEqual(search('hrv'));
    expect(search('Tandá')).toEqual(search('tanda'));
    expect(search('tanda')).toContain('tanda');
  });

  it('searches nested points and after-texts', () => {
    expect(search('band widens')).toEqual(['season-forecast']);
    expect(search('strength 90 / 45')).toEqual(['block-effects']);
  });

  it('combines the level filter with the query, keeping catalogue order', () => {
    expect(search('', 'def')).toEqual([
      'time-in-zones', 'plan-adherence', 'fitness-trend', 'best-efforts', 'weekly-volume', 'workout-profile', 'edit-volume',
    ]);
    expect(search('hrv', 'A')).toContain('hrv');
    expect(search('hrv', 'def')).not.toContain('hrv');
    expect(search('no such words anywhere')).toEqual([]);
  });
});

describe('countByLevel and groupByArea', () => {
  it('counts the cards of each level', () => {
    expect(countByLevel(methodCards)).toEqual({ A: 10, B: 24, C: 33, def: 7 });
    expect(countByLevel([])).toEqual({ A: 0, B: 0, C: 0, def: 0 });
  });

  it('groups in area order and leaves out areas without a card', () => {
    const groups = groupByArea(filterMethodCards(methodCards, { query: 'hrv', level: null }));
    expect(groups.map((g) => g.area)).toEqual([...new Set(groups.map((g) => g.area))]);
    expect(groupByArea(methodCards).map((g) => [g.heading, g.cards.length])).toEqual([
      ['Shape & race', 12], ['Training profile', 5], ['Recovery', 4], ['Load & volume', 6],
      ['Paces & tests', 10], ['Week checks', 14], ['Plan checks', 11], ['Plan library', 12],
    ]);
    expect(groupByArea(filterMethodCards(methodCards, { query: 'band widens', level: null }))).toEqual([
      { area: 'macro', heading: 'Plan checks', cards: [findMethodCard('season-forecast')] },
    ]);
  });
});
