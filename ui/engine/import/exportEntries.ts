/**
 * Finds the export entry for a file name of activities.csv. The CSV names files relative to the export's
 * root ("activities/123.fit.gz"), but a zip made from the unpacked folder lists them under that folder
 * ("export_123/activities/123.fit.gz"); an exact name wins, else any entry that ends in "/" + the name.
 */
export type EntryLookup = (filename: string | null) => string | null;

export function exportEntryLookup(files: readonly string[]): EntryLookup {
  const exact = new Set(files);
  const bySuffix = new Map<string, string>();
  for (const entry of files) {
    for (let slash = entry.indexOf('/'); slash >= 0; slash = entry.indexOf('/', slash + 1)) {
      const suffix = entry.slice(slash + 1);
      if (!bySuffix.has(suffix)) bySuffix.set(suffix, entry);
    }
  }
  return (filename) => {
    if (filename === null) return null;
    if (exact.has(filename)) return filename;
    return bySuffix.get(filename) ?? null;
  };
}
