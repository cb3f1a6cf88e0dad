import { describe, expect, it } from 'vitest';
import cmakeLists from '../../../CMakeLists.txt?raw';
import {
  type ChangelogEntry,
  changelogEntries,
  compareVersions,
  entriesBetween,
  inlineMarkdown,
  isVersion,
  parseChangelog,
  releaseNotesSince,
  updateNotes,
} from './changelog';

const versions = (entries: readonly ChangelogEntry[]) => entries.map((entry) => entry.version);

describe('the built-in changelog', () => {
  it('starts with the version the program is built as', () => {
    const built = /project\(paceloom VERSION (\d+\.\d+\.\d+)/.exec(cmakeLists)?.[1];
    expect(changelogEntries[0].version).toBe(built);
  });

  it('holds the eighteen versions newest first with their dates and 27 items', () => {
    expect(changelogEntries.map((entry) => [entry.version, entry.date, entry.items.length])).toEqual([
      ['0.10.6', '2026-12-02', 1], ['0.10.5', '2026-12-02', 1], ['0.10.4', '2026-12-02', 2],
      ['0.10.3', '2026-12-01', 2], ['0.10.2', '2026-12-01', 6], ['0.10.1', '2026-12-01', 1],
      ['0.10.0', '2026-12-01', 3], ['0.9.0', '2026-12-01', 1], ['0.8.1', '2026-12-01', 1],
      ['0.8.0', '2026-12-01', 1], ['0.7.0', '2026-12-01', 1], ['0.6.0', '2026-12-01', 1],
      ['0.5.0', '2026-12-01', 1], ['0.4.0', '2026-12-01', 1], ['0.3.1', '2026-12-01', 1],
      ['0.3.0', '2026-12-01', 1], ['0.2.1', '2026-11-30', 1], ['0.2.0', '2026-11-30', 1],
    ]);
    expect(changelogEntries[0].items).toEqual([
      'The Support button keeps its blue colour when you point at it; in the dark theme it turned dark grey and became hard to read.',
    ]);
    expect(changelogEntries.find((entry) => entry.version === '0.2.1')?.items).toEqual([
      '**Start over** in Settings: deletes everything stored locally and restarts into the setup.',
    ]);
  });
});

describe('parseChangelog', () => {
  it('reads headings, items and continuation lines, with LF or CR LF', () => {
    const text = [
      '# Changelog',
      '- not in a version',
      '## 1.1.0 · 2026-02-01   ',
      '  a continuation before any item is dropped',
      '- First item',
      '  continues here  ',
      '- Second',
      'plain text is ignored',
      '## 1.0.0 · 2026-01-01',
      '- Old',
    ];
    const expected = [
      { version: '1.1.0', date: '2026-02-01', items: ['First item continues here', 'Second'] },
      { version: '1.0.0', date: '2026-01-01', items: ['Old'] },
    ];
    expect(parseChangelog(text.join('\n'))).toEqual(expected);
    expect(parseChangelog(text.join('\r\n'))).toEqual(expected);
  });

  it('stops collecting at another second-level heading until the next version', () => {
    const text = '## 0.3.0 · 2026-03-01\n- Kept\n## Unreleased\n- Dropped\n  also dropped\n## 0.2.0 · 2026-02-01\n- Also kept\n';
    expect(parseChangelog(text)).toEqual([
      { version: '0.3.0', date: '2026-03-01', items: ['Kept'] },
      { version: '0.2.0', date: '2026-02-01', items: ['Also kept'] },
    ]);
  });

  it.each([
    ['## 1.2 · 2026-01-01', 'two numbers'],
    ['## 1.2.3 - 2026-01-01', 'a dash for the middle dot'],
    ['## 1.2.3 · 2026-1-1', 'a short date'],
    ['### 1.2.3 · 2026-01-01', 'a third-level heading'],
  ])('reads no version from %s (%s)', (heading) => {
    expect(parseChangelog(`${heading}\n- item\n`)).toEqual([]);
  });
});

describe('versions', () => {
  it.each([
    ['0.10.0', '0.9.0', 1],
    ['0.9.0', '0.10.0', -1],
    ['1.2', '1.2.0', 0],
    ['1.2.3', '1.2.3', 0],
    ['2.0.0', '1.99.99', 1],
    ['1.0.0.9', '1.0.0', 0],
  ])('compareVersions(%s, %s) is %i', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected);
  });

  it.each([
    ['0.10.6', true],
    ['1.2', false],
    ['1.2.3.4', false],
    ['1.2.3-beta', false],
    ['', false],
  ])('isVersion(%j) is %s', (text, expected) => {
    expect(isVersion(text)).toBe(expected);
  });

  it('entriesBetween keeps the versions above the first and up to the second, newest first', () => {
    const entries = ['0.9.0', '0.10.1', '0.10.0', '0.11.0'].map((version) => ({ version, date: '2026-01-01', items: [] }));
    expect(versions(entriesBetween(entries, '0.9.0'))).toEqual(['0.11.0', '0.10.1', '0.10.0']);
    expect(versions(entriesBetween(entries, '0.9.0', '0.10.1'))).toEqual(['0.10.1', '0.10.0']);
  });
});

describe('inlineMarkdown', () => {
  it.each([
    ['**Start over** in Settings', [{ text: 'Start over', bold: true }, { text: ' in Settings', bold: false }]],
    ['Now *really* fixed', [{ text: 'Now really fixed', bold: false }]],
    ['**A:** one and **B**', [
      { text: 'A:', bold: true }, { text: ' one and ', bold: false }, { text: 'B', bold: true },
    ]],
    ['a lone * star', [{ text: 'a lone * star', bold: false }]],
  ])('splits %j', (text, parts) => {
    expect(inlineMarkdown(text)).toEqual(parts);
  });
});

describe('releaseNotesSince', () => {
  it.each<[string, string | undefined, boolean, string[]]>([
    ['0.10.6', '0.10.2', true, ['0.10.6', '0.10.5', '0.10.4', '0.10.3']],
    ['0.10.6', undefined, true, ['0.10.6']],
    ['0.10.6', 'garbage', true, ['0.10.6']],
    ['0.10.6', undefined, false, []],
    ['0.10.6', '0.10.6', true, []],
    ['0.10.2', '0.10.6', true, []],
    ['', '0.10.2', true, []],
    ['0.10.0', '0.8.1', false, ['0.10.0', '0.9.0']],
  ])('running %s, last seen %s, established %s', (running, lastSeen, established, expected) => {
    expect(versions(releaseNotesSince(running, lastSeen, established))).toEqual(expected);
  });
});

describe('updateNotes', () => {
  const body = '## 0.12.0 · 2027-01-10\n- Newest\n## 0.11.0 · 2027-01-01\n- Between\n## 0.10.6 · 2026-12-02\n- Installed\n';

  it('shows the versions after the running one up to the offered one', () => {
    expect(versions(updateNotes({ version: '0.11.0', body }, '0.10.6'))).toEqual(['0.11.0']);
    expect(versions(updateNotes({ version: '0.12.0', body }, '0.10.6'))).toEqual(['0.12.0', '0.11.0']);
  });

  it('shows nothing without notes, with unreadable notes or an unknown running version', () => {
    expect(updateNotes({ version: '0.12.0' }, '0.10.6')).toEqual([]);
    expect(updateNotes({ version: '0.12.0', body: 'Just text, no headings' }, '0.10.6')).toEqual([]);
    expect(updateNotes({ version: '0.12.0', body }, '')).toEqual([]);
  });
});
