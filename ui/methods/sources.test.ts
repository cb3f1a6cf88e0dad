import { describe, expect, it } from 'vitest';
import { sourceIds, type SourceId } from './sourceIds';
import { methodSources, sourcesCheckedLater, sourcesCheckedOn } from './sources';

const entries = Object.entries(methodSources) as [SourceId, (typeof methodSources)[SourceId]][];
const ids = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => `S${String(from + i).padStart(2, '0')}`);
const idsWhere = (test: (s: (typeof methodSources)[SourceId]) => boolean) =>
  entries.filter(([, s]) => test(s)).map(([id]) => id);

describe('method sources', () => {
  it('holds S01 to S68 in order', () => {
    expect(sourceIds).toEqual(ids(1, 68));
    expect(Object.keys(methodSources)).toEqual(ids(1, 68));
  });

  it.each([
    ['paper', 55],
    ['book', 2],
    ['code', 1],
    ['web', 10],
  ])('counts sources of kind %s: %i', (kind, count) => {
    expect(idsWhere((s) => s.kind === kind)).toHaveLength(count);
  });

  it.each([
    ['book', ['S19', 'S20']],
    ['code', ['S21']],
    ['web', [...ids(22, 27), ...ids(65, 68)]],
  ])('gives kind %s to %j', (kind, expected) => {
    expect(idsWhere((s) => s.kind === kind)).toEqual(expected);
  });

  it('dates 21 sources to the later check and the other 47 to the first', () => {
    expect(sourcesCheckedOn).toBe('2026-11-30');
    expect(sourcesCheckedLater).toBe('2026-12-01');
    const later = [...ids(43, 54), ...ids(56, 64)];
    expect(idsWhere((s) => s.verified === sourcesCheckedLater)).toEqual(later);
    expect(idsWhere((s) => s.verified === sourcesCheckedOn)).toHaveLength(47);
  });

  it('gives a DOI to every paper but S18, an ISBN to S19 alone and a no-link note to S20 alone', () => {
    expect(idsWhere((s) => s.doi !== undefined)).toEqual(idsWhere((s) => s.kind === 'paper').filter((id) => id !== 'S18'));
    expect(idsWhere((s) => s.isbn !== undefined)).toEqual(['S19']);
    expect(methodSources.S19.isbn).toBe('978-1-7182-0366-2');
    expect(idsWhere((s) => s.noLink !== undefined)).toEqual(['S20']);
    for (const [id, s] of entries) expect(s.doi ?? '', id).toMatch(/^(10\.\d{4,}\/\S+)?$/);
  });

  it('links a web page only for sources without a DOI, over HTTPS', () => {
    const withPage = ['S18', 'S19', ...ids(21, 27), ...ids(65, 68)];
    for (const [id, s] of entries) {
      if (s.url === undefined) continue;
      expect(withPage, id).toContain(id);
      expect(s.url, id).toMatch(/^https:\/\/[^\s]+$/);
    }
  });

  it('has distinct short labels, a full citation and a finding for every source', () => {
    expect(new Set(entries.map(([, s]) => s.short)).size).toBe(68);
    expect(methodSources.S60.short).toBe('J Appl Physiol 1985a');
    expect(methodSources.S63.short).toBe('J Appl Physiol 1985b');
    for (const [id, s] of entries) {
      expect(s.citation, id).toMatch(/\.$/);
      expect(s.supports, id).toMatch(/[.)]$/);
    }
  });

  it('cites every paper as title, journal and the year of its short label', () => {
    for (const [id, s] of entries.filter(([, source]) => source.kind === 'paper')) {
      const match = s.citation.match(/[.?] [^.?]+\. (\d{4});\S+\.$/);
      expect(match, id).not.toBeNull();
      expect(s.short, id).toContain(match?.[1]);
    }
  });

  it.each([
    ['S02', 'DOI', '10.1249/mss.0b013e31806010e0'],
    ['S46', 'citation', 'represent the "next step" in the evolution'],
    ['S55', 'supports', '46 by distance, 44 both, 2 by time only'],
    ['S03', 'supports', 'hazard 1.64 for +10–30 %, 1.52 for +30–100 %, 2.28 above +100 %'],
  ])('keeps %s’s %s as written', (id, field, fragment) => {
    const s = methodSources[id as SourceId];
    expect(field === 'DOI' ? s.doi : field === 'citation' ? s.citation : s.supports).toContain(fragment);
  });
});
