/**
 * The release history as data: the built-in changelog text, its parser, and the choice of entries to show
 * after an update or next to an offered one. An update's notes use the same text format.
 *
 * @example
 *   releaseNotesSince('0.10.6', '0.10.2', true).map((entry) => entry.version); // ['0.10.6', … '0.10.3']
 */
import type { Update } from '../../platform/services';
import changelogText from './changelog.md?raw';

export interface ChangelogEntry {
  version: string;
  date: string;
  items: string[];
}

export interface InlinePart {
  text: string;
  bold: boolean;
}

export const changelogMarkdown: string = changelogText;

const versionHeading = /^## (\d+\.\d+\.\d+) · (\d{4}-\d{2}-\d{2})[ \t]*$/;
const continuation = /^\s+\S/;

export function parseChangelog(text: string): ChangelogEntry[] {
  const entries: ChangelogEntry[] = [];
  let current: ChangelogEntry | null = null;
  for (const line of text.split(/\r?\n/)) {
    const heading = versionHeading.exec(line);
    if (heading) {
      current = { version: heading[1], date: heading[2], items: [] };
      entries.push(current);
    } else if (line.startsWith('## ')) {
      current = null;
    } else if (current && line.startsWith('- ')) {
      current.items.push(line.slice(2).trim());
    } else if (current && current.items.length > 0 && continuation.test(line)) {
      const last = current.items.length - 1;
      current.items[last] = `${current.items[last]} ${line.trim()}`;
    }
  }
  return entries;
}

function versionParts(version: string): number[] {
  const parts = version.split('.');
  return [0, 1, 2].map((at) => {
    const value = Number.parseInt(parts[at] ?? '', 10);
    return Number.isNaN(value) ? 0 : value;
  });
}

/** −1, 0 or 1, by the first three numbers in turn (a missing one counts 0): "0.10.0" is above "0.9.0". */
export function compareVersions(a: string, b: string): -1 | 0 | 1 {
  const left = versionParts(a);
  const right = versionParts(b);
  for (let at = 0; at < 3; at++) {
    if (left[at] !== right[at]) return left[at] > right[at] ? 1 : -1;
  }
  return 0;
}

export function isVersion(text: string): boolean {
  return /^\d+\.\d+\.\d+$/.test(text);
}

/** Entries above `after` and, when given, not above `upTo`, newest first. */
export function entriesBetween(entries: readonly ChangelogEntry[], after: string, upTo?: string): ChangelogEntry[] {
  return entries
    .filter((entry) => compareVersions(entry.version, after) > 0)
    .filter((entry) => upTo === undefined || compareVersions(entry.version, upTo) <= 0)
    .sort((a, b) => compareVersions(b.version, a.version));
}

/** An item's bold parts and plain parts; emphasis shows as plain text without its asterisks. */
export function inlineMarkdown(text: string): InlinePart[] {
  const parts: InlinePart[] = [];
  const plain = (value: string) => {
    const shown = value.replace(/\*([^*]+)\*/g, '$1');
    if (shown) parts.push({ text: shown, bold: false });
  };
  const bold = /\*\*([^*]+)\*\*/g;
  let from = 0;
  for (let match = bold.exec(text); match; match = bold.exec(text)) {
    plain(text.slice(from, match.index));
    parts.push({ text: match[1], bold: true });
    from = match.index + match[0].length;
  }
  plain(text.slice(from));
  return parts;
}

export const changelogEntries: readonly ChangelogEntry[] = parseChangelog(changelogMarkdown);

/**
 * What to show once after an update. Without a version seen before, an established user sees the running
 * version's own entry and a new user nothing; a version seen above the running one (a downgrade) shows
 * nothing either.
 */
export function releaseNotesSince(
  running: string,
  lastSeen: string | undefined,
  established: boolean,
  entries: readonly ChangelogEntry[] = changelogEntries,
): ChangelogEntry[] {
  if (!isVersion(running)) return [];
  if (lastSeen === undefined || !isVersion(lastSeen)) {
    return established ? entries.filter((entry) => entry.version === running) : [];
  }
  if (compareVersions(running, lastSeen) > 0) return entriesBetween(entries, lastSeen, running);
  return [];
}

/** The notes of every version after the running one, up to the offered one. */
export function updateNotes(update: Pick<Update, 'version' | 'body'>, running: string): ChangelogEntry[] {
  if (!update.body || !isVersion(running)) return [];
  return entriesBetween(parseChangelog(update.body), running, update.version);
}
