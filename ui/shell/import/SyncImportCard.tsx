/**
 * Bringing activities in from files: a Strava bulk export (its zip or the unzipped folder), single FIT,
 * GPX or TCX files, and, where the owner offers it, an older Strava snapshot. The source is picked in the
 * shell's file dialog; the result is one sentence with every refused file listed below it, and the owner
 * reloads after every successful import.
 */
import { useRef, useState } from 'react';
import type { ImportProgress, ImportResult } from '../../engine/import/pipelines';
import { importActivityFiles, importStravaExport } from '../../engine/import/pipelines';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { commands } from '../../platform/commands';
import { errorText } from '../../platform/ipc';
import { type OpenDialogOptions, shellServices } from '../../platform/services';
import { ImportHowTo } from './ImportHowTo';
import { importProgressText, importSummaryText } from './importTexts';
import { RefusedList } from './RefusedList';

export interface SyncImportCardProps {
  onImported: () => void;
  /** When given, the card offers the snapshot import, which the owner runs. */
  onImportSnapshot?: () => void;
  compact?: boolean;
}

type Run = (onProgress: (progress: ImportProgress) => void) => Promise<ImportResult>;

interface Source {
  label: string;
  primary?: boolean;
  dialog: OpenDialogOptions;
  /** The import of what the dialog answered, or null when it was cancelled. */
  runFor: (answer: string | string[] | null) => Run | null;
}

const exportRun = (answer: string | string[] | null): Run | null => {
  const path = Array.isArray(answer) ? answer[0] : answer;
  return path ? (onProgress) => importStravaExport(commands, path, onProgress) : null;
};

const sources: Source[] = [
  {
    label: 'Import a Strava export (zip)',
    primary: true,
    dialog: { title: 'The Strava export zip', multiple: false, filters: [{ name: 'Strava export', extensions: ['zip'] }] },
    runFor: exportRun,
  },
  {
    label: '…or its unzipped folder',
    dialog: { title: 'The unzipped Strava export folder', directory: true, multiple: false },
    runFor: exportRun,
  },
  {
    label: 'Import activity files',
    dialog: {
      title: 'Activity files',
      multiple: true,
      filters: [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }],
    },
    runFor: (answer) => {
      const paths = answer === null ? [] : Array.isArray(answer) ? answer : [answer];
      return paths.length === 0 ? null : (onProgress) => importActivityFiles(commands, paths, onProgress);
    },
  },
];

export function SyncImportCard({ onImported, onImportSnapshot, compact = false }: SyncImportCardProps) {
  const [progress, setProgress] = useState<ImportProgress | null>(null);
  const [summary, setSummary] = useState('');
  const [refusals, setRefusals] = useState<readonly string[]>([]);
  const [error, setError] = useState('');
  // Held from the dialog to the end of the import, so that a quick second press cannot start another.
  const busy = useRef(false);
  const importing = progress !== null;
  const handOffFocus = useFocusHandOff();

  const choose = async (source: Source) => {
    if (busy.current) return;
    busy.current = true;
    try {
      await chooseAndRun(source);
    } finally {
      busy.current = false;
    }
  };

  const chooseAndRun = async (source: Source) => {
    let run: Run | null;
    try {
      run = source.runFor(await shellServices.openDialog(source.dialog));
    } catch (failure) {
      setError(errorText(failure));
      return;
    }
    if (run === null) return;
    setSummary('');
    setRefusals([]);
    setError('');
    setProgress({ done: 0, total: 0 });
    try {
      const result = await run(setProgress);
      setSummary(importSummaryText(result));
      setRefusals(result.errors);
      onImported();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setProgress(null);
    }
  };

  return (
    <div className={compact ? 'import-card' : 'card form'}>
      {!compact && <div className="chart-title">Activities from files</div>}
      <p className="import-intro">
        For an Apple Watch, Coros, Polar or Suunto: import your <b>Strava export</b> (your whole history, with the
        original files), or single FIT, GPX or TCX files. Activities already in Paceloom (e.g. from Garmin) are
        skipped. Everything stays on this computer.
      </p>
      <ImportHowTo />
      <div className="row import-buttons">
        {sources.map((source) => (
          <button
            key={source.label}
            type="button"
            className={source.primary ? 'primary' : undefined}
            disabled={importing}
            onClick={(event) => {
              // The buttons are disabled while the import runs: the keyboard comes back to the pressed one
              // once it is over.
              const pressed = event.currentTarget;
              handOffFocus(() => pressed);
              void choose(source);
            }}
          >
            {source.label}
          </button>
        ))}
      </div>
      {onImportSnapshot && (
        <details className="import-older">
          <summary>Older formats</summary>
          <p className="small">
            A Strava snapshot file (.jsonl) from an earlier Paceloom version:{' '}
            <button type="button" className="link" onClick={onImportSnapshot}>
              import it
            </button>
            . Activities also on Garmin are merged.
          </p>
        </details>
      )}
      {progress && (
        <p className="import-progress" role="status">
          {importProgressText(progress)}
        </p>
      )}
      {summary && <p className="muted">{summary}</p>}
      {refusals.length > 0 && <RefusedList refusals={refusals} />}
      {error && <p className="error-text">{error}</p>}
    </div>
  );
}
