import { maxHrRule } from '../../engine/activities/heartRateRange';
import type { Settings } from '../../engine/types';
import { NumberField } from '../../platform/widgets/NumberField';
import { commuteRule } from './routineStep';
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
  return (
    <div className="form setup-step">
      <NumberField
        caption="Max heart rate (optional)"
        rule={maxHrRule}
        text={props.maxHr}
        placeholder="e.g. 186"
        aria-describedby="setup-max-hr-note"
        onText={props.onMaxHrChange}
      />
      <p id="setup-max-hr-note" className="muted small">
        {measuredMaxHr !== null && `Measured from your activity files: ${measuredMaxHr} bpm. `}
        Leave it empty to use the highest heart rate in your files. Your heart-rate zones come from your 30′ tests.
      </p>
      <NumberField caption="Bike commute, km per week" rule={commuteRule} text={props.commute} aria-describedby="setup-commute-note" onText={props.onCommuteChange} />
      <p id="setup-commute-note" className="muted small">Commuting by bike counts towards your load and endurance. Put 0 if you don't.</p>
      <StrengthSessionsField settings={props.settings} onSaved={props.onSaved} />
    </div>
  );
}
