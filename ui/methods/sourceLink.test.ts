import { describe, expect, it } from 'vitest';
import { doiResolver } from '../platform/buildConstants';
import { bibliography } from './bibliography';
import { methodCards } from './cards';
import { sourceLink } from './sourceLink';
import { methodSources } from './sources';
import type { MethodSource } from './types';

const source = (fields: Partial<MethodSource>): MethodSource => ({
  kind: 'paper', short: 'J 2020', citation: 'A paper.', supports: 'It shows.', verified: '2026-11-30', ...fields,
});

describe('sourceLink', () => {
  it.each([
    [{ doi: '10.1123/ijspp.5.3.276' }, `${doiResolver}10.1123/ijspp.5.3.276`, 'doi:10.1123/ijspp.5.3.276'],
    [{ doi: '10.1002/(SICI)1097-4679#x?y' }, `${doiResolver}10.1002/(SICI)1097-4679%23x%3Fy`, 'doi:10.1002/(SICI)1097-4679#x?y'],
    [{ doi: '10.1/a', url: 'https://example.org/x' }, `${doiResolver}10.1/a`, 'doi:10.1/a'],
    [{ url: 'https://github.com/Runalyze/Runalyze' }, 'https://github.com/Runalyze/Runalyze', 'github.com/Runalyze/Runalyze'],
    [{ url: 'http://example.org/page/' }, 'http://example.org/page/', 'example.org/page/'],
  ])('links %j', (fields, href, text) => {
    expect(sourceLink(source(fields))).toEqual({ href, text });
  });

  it('gives no link to a source without DOI or address', () => {
    expect(sourceLink(source({ noLink: 'Out of print.' }))).toBeNull();
    expect(sourceLink(methodSources.S20)).toBeNull();
  });
});

describe('bibliography', () => {
  const entries = bibliography(methodSources, methodCards);

  it('lists all 68 sources sorted by citation', () => {
    expect(entries).toHaveLength(68);
    const citations = entries.map((e) => e.source.citation);
    expect(citations).toEqual([...citations].sort((a, b) => a.localeCompare(b)));
  });

  it('names the citing cards in catalogue order', () => {
    const s02 = entries.find((e) => e.id === 'S02');
    expect(s02?.usedBy.map((c) => c.id)).toEqual(['taper', 'taper-shape']);
    const s20 = entries.find((e) => e.id === 'S20');
    expect(s20?.usedBy.map((c) => c.id)).toEqual(['vdot', 'training-paces', 'fitness-test', 'goal-needs', 'distance-demands']);
    for (const entry of entries) expect(entry.usedBy.length).toBeGreaterThan(0);
  });
});
