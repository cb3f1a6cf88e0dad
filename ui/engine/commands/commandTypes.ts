/**
 * The answers of the native commands that have no home among the shared records: summaries of long
 * operations, the Garmin status and the Strava export index. Keys are exactly the core's.
 */
import type { ActivityRow } from '../types';

export interface GarminStatus {
  hasKey: boolean;
  /** "settings", or the legacy location the key was copied from; null without a key. */
  keySource: string | null;
  lastSync: string | null;
  syncOnStart: boolean;
}

export interface SyncSummary {
  fetched: number;
  inserted: number;
  updated: number;
  stravaMerged: number;
  totalInDb: number;
  newest?: string | null;
  healthDays: number;
  healthError: string | null;
  /** Why each entry of Garmin's list that could not be stored was left out. */
  skipped: string[];
}

export interface FilesStatus {
  have: number;
  total: number;
  unavailable: number;
}

export interface FetchFilesSummary {
  downloaded: number;
  remaining: number;
  /** "{activity id}: {message}" per failed download. */
  failed: string[];
  unavailable: number;
  rateLimited: boolean;
}

/** The text of an export's activities.csv and the names of its activity files. */
export interface ExportIndex {
  csv: string;
  files: string[];
}

/** A row the page builds for an import: no tags, and the Garmin-only load and zones are never sent. */
export type ImportRow = Omit<ActivityRow, 'tags' | 'training_load' | 'hr_zones_s'>;

/** One row to store, with the export entry or file path of its activity file. */
export interface ImportItem {
  row: ImportRow;
  file: string | null;
}

export interface FileImportSummary {
  read: number;
  inserted: number;
  updated: number;
  duplicates: number;
  files: number;
  /** At most 10 texts, the first ones that arose. */
  errors: string[];
  totalInDb: number;
}

/** The answer of the snapshot import; its last key is snake_case, unlike the others. */
export interface ImportSummary {
  read: number;
  inserted: number;
  updated: number;
  invalid: number;
  errors: string[];
  total_in_db: number;
}
