import { maxHrRefusal } from '../../engine/activities/heartRateRange';
import type { Settings } from '../../engine/types';
import { commuteRefusal } from './routineStep';
import { StrengthSessionsField } from '../settings/StrengthSessionsField';

interface RoutineStepProps {
  maxHr: string;
  onMaxHrChange: (text: string) => void;
  measuredMaxHr: number | null;
  commute: string;
  onCommuteChange: (text: string) => void;
  settings: Settings;
  onSaved: () => void;
}

/** The maximum heart rate, the weekly bike commute and the strength sessions. */
export function RoutineStep(props: RoutineStepProps) {
  const { measuredMaxHr } = props;
  const hrMessage = maxHrRefusal(props.maxHr);
  const commuteMessage = commuteRefusal(props.commute);
  return (
    <div className="form setup-step">
      <label>
        Max heart rate (optional)
        <input
          type="text"
          inputMode="numeric"
          value={props.maxHr}
          placeholder="e.g. 186"
          aria-invalid={hrMessage !== null}
          aria-describedby={hrMessage ? 'setup-max-hr-message setup-max-hr-note' : 'setup-max-hr-note'}
          onChange={(event) => props.onMaxHrChange(event.target.value)}
        />
      </label>
      {hrMessage && (
        <p id="setup-max-hr-message" className="error-text field-message">
          {hrMessage}
        </p>
      )}
      <p id="setup-max-hr-note" className="muted small">
        {measuredMaxHr !== null && `Measured from your activity files: ${measuredMaxHr} bpm. `}
        Leave it empty to use the highest heart rate in your files. Your heart-rate zones come from your 30′ tests.
      </p>
      <label>
        Bike commute, km per week
        <input
          type="text"
          inputMode="decimal"
          value={props.commute}
          aria-invalid={commuteMessage !== null}
          aria-describedby={commuteMessage ? 'setup-commute-message setup-commute-note' : 'setup-commute-note'}
          onChange={(event) => props.onCommuteChange(event.target.value)}
        />
      </label>
      {commuteMessage && (
        <p id="setup-commute-message" className="error-text field-message">
          {commuteMessage}
        </p>
      )}
      <p id="setup-commute-note" className="muted small">Commuting by bike counts towards your load and endurance. Put 0 if you don't.</p>
      <StrengthSessionsField settings={props.settings} onSaved={props.onSaved} />
    </div>
  );
}
