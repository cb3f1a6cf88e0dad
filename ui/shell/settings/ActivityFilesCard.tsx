/**
 * The FIT files of the Garmin runs and rides of the last two years: how many are here, and a download of
 * the missing ones in batches that the user can stop after the batch that is running.
 */
import { useEffect, useRef, useState } from 'react';
import type { FilesStatus } from '../../engine/commands/commandTypes';
import { commands } from '../../platform/commands';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { todayIso } from '../../platform/widgets/today';
import { downloadActivityFiles } from './fileDownload';
import { downloadButtonText, filesComplete, filesCountText } from './garminTexts';

export interface ActivityFilesCardProps {
  syncing: boolean;
}

export function ActivityFilesCard({ syncing }: ActivityFilesCardProps) {
  const [status, setStatus] = useState<FilesStatus | null>(null);
  const [downloading, setDownloading] = useState(false);
  const [message, setMessage] = useState('');
  const stop = useRef(false);
  // The download swaps its button for "Stop after this batch" and back (or, once every file is here, for its
  // outcome or the count): the keyboard goes along rather than back to the top of the page.
  const handOffFocus = useFocusHandOff();
  const downloadButton = useRef<HTMLButtonElement>(null);
  const stopButton = useRef<HTMLButtonElement>(null);
  const outcome = useRef<HTMLParagraphElement>(null);
  const summary = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let current = true;
    commands.garminFilesStatus(todayIso()).then(
      (answer) => current && setStatus(answer),
      () => current && setStatus(null),
    );
    return () => {
      current = false;
    };
  }, [syncing, downloading]);

  if (status === null) return null;

  const download = async () => {
    handOffFocus(() => stopButton.current);
    setDownloading(true);
    stop.current = false;
    setMessage('');
    try {
      setMessage(await downloadActivityFiles(commands, { today: todayIso, onStatus: setStatus, stopRequested: () => stop.current }));
    } finally {
      // Only the keyboard still on Stop goes on: a person who went elsewhere during the download stays there.
      if (document.activeElement === stopButton.current) handOffFocus(() => downloadButton.current ?? outcome.current ?? summary.current);
      setDownloading(false);
    }
  };

  const complete = filesComplete(status);
  return (
    <div className="activity-files">
      <div ref={summary} tabIndex={-1}>
        <b>Activity files</b>
        {filesCountText(status)}
        {complete && ' ✓'}
        {status.unavailable > 0 && (
          <span className="muted"> · {status.unavailable} not available on Garmin (no original file)</span>
        )}
      </div>
      {status.total > 0 && (
        <progress max={status.total} value={status.have} aria-label="Activity files downloaded" />
      )}
      {!complete && !downloading && (
        <div>
          <button ref={downloadButton} type="button" disabled={syncing} onClick={() => void download()}>
            {downloadButtonText(status)}
          </button>
        </div>
      )}
      {downloading && (
        <div className="row">
          <button ref={stopButton} type="button" onClick={() => (stop.current = true)}>
            Stop after this batch
          </button>
          <span className="muted">Downloading in batches of 25…</span>
        </div>
      )}
      {message && (
        <p ref={outcome} className="settings-message" tabIndex={-1}>
          {message}
        </p>
      )}
    </div>
  );
}
