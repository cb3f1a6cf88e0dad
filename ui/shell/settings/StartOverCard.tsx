/**
 * Deleting everything stored on this computer and starting again on the first-run setup. After the
 * data is gone the program restarts; when that restart fails, the page reloads the now empty store
 * instead, so it never goes on showing data that no longer exists.
 */
import { useRef, useState } from 'react';
import { commands } from '../../platform/commands';
import { errorText } from '../../platform/ipc';
import { useEscapeLayer } from '../../platform/hooks/useEscapeLayer';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { shellServices } from '../../platform/services';

export interface StartOverCardProps {
  /** The full reload, called when the data is gone but the program could not restart. */
  onRestartFailed: () => void;
}

export function StartOverCard({ onRestartFailed }: StartOverCardProps) {
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState('');
  // Each press takes its own button off the page; the focus goes on to the safe choice of what replaced
  // it (Cancel, never the deletion).
  const cancelButton = useRef<HTMLButtonElement>(null);
  const startOverButton = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();
  const confirm = (open: boolean) => {
    handOffFocus(() => (open ? cancelButton : startOverButton).current);
    setConfirming(open);
  };
  // Escape is Cancel, until the deletion has begun.
  useEscapeLayer('layer', confirming && !deleting, () => confirm(false));

  const startOver = async () => {
    setDeleting(true);
    setError('');
    try {
      await commands.resetAllData();
    } catch (failure) {
      setError(errorText(failure));
      setDeleting(false);
      return;
    }
    try {
      await shellServices.restart();
    } catch (failure) {
      setError(errorText(failure));
      setDeleting(false);
      onRestartFailed();
    }
  };

  return (
    <div className="card form">
      <div>
        <div className="chart-title">Start over</div>
        <div className="chart-subtitle">
          Deletes everything Paceloom stored on this computer: your plan, races and goals, tests, synced activities and
          health data, activity files, settings and your Garmin key. Your Garmin Connect account is not affected.
          Paceloom then restarts on the first-run setup.
        </div>
      </div>
      {!confirming ? (
        <div>
          <button type="button" ref={startOverButton} onClick={() => confirm(true)}>
            Start over…
          </button>
        </div>
      ) : (
        <div className="banner banner-error start-over">
          <p>
            <b>This can't be undone.</b> Send yourself your plan first (Macro plan → Share) if you might want it back.
          </p>
          <div className="row">
            <button type="button" className="danger" disabled={deleting} onClick={() => void startOver()}>
              {deleting ? 'Deleting…' : 'Delete everything and start over'}
            </button>
            <button type="button" ref={cancelButton} disabled={deleting} onClick={() => confirm(false)}>
              Cancel
            </button>
          </div>
          {error && <p className="error-text">{error}</p>}
        </div>
      )}
    </div>
  );
}
