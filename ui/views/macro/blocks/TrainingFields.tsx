import { blockPhase } from '../../../engine/plan/planLevel';
import type { Block } from '../../../engine/types';
import { MethodLink } from '../../../methods/MethodLink';
import { blockKindChoices, emphasisChoices, libraryPhaseChoices, runsPerWeekChoices, targetDistanceChoices } from './blockChoices';
import { type BlockEdit, runsPerWeekValue, withDistance, withEmphasis, withPhase, withRunsPerWeek } from './blockEditing';
import { ChoiceSelect } from './ChoiceSelect';

/** What the block trains: its phase or kind, the distance it aims at, its emphasis and its runs per week. */
export function TrainingFields({ copy, onEdit }: { copy: Block; onEdit: BlockEdit }) {
  const run = copy.lane === 'run';
  const focus = run ? copy.focus : undefined;
  return (
    <div className="block-group">
      <div className="block-group-title">Training</div>
      <div className="block-fields wide">
        {focus ? (
          <label className="block-field">
            <span>Phase</span>
            <ChoiceSelect ariaLabel="Phase" value={blockPhase(copy)} choices={libraryPhaseChoices} onChoose={(phase) => onEdit((c) => withPhase(c, phase))} />
          </label>
        ) : (
          <label className="block-field">
            <span>Type</span>
            <ChoiceSelect ariaLabel="Type" value={copy.kind} choices={blockKindChoices[copy.lane]} onChoose={(kind) => onEdit((c) => ({ ...c, kind }))} />
          </label>
        )}
        {run && (
          <label className="block-field" title="Blocks with a target distance get distance-specific sessions and the volume level's runs per week">
            <span>Trains for</span>
            <ChoiceSelect
              ariaLabel="Trains for"
              value={focus?.distance ?? ''}
              choices={targetDistanceChoices}
              onChoose={(distance) => onEdit((c) => withDistance(c, distance))}
            />
          </label>
        )}
        {focus && (
          <label className="block-field">
            <span>Emphasis</span>
            <ChoiceSelect ariaLabel="Emphasis" value={focus.emphasis ?? ''} choices={emphasisChoices} onChoose={(emphasis) => onEdit((c) => withEmphasis(c, emphasis))} />
          </label>
        )}
        {run && (
          <div className="block-field" title="From the volume: about one run per 10 km, and enough runs that no easy run passes 75 minutes">
            <span>
              <MethodLink method="runs-per-week">Runs per week</MethodLink>
            </span>
            <ChoiceSelect ariaLabel="Runs per week" value={runsPerWeekValue(copy)} choices={runsPerWeekChoices} onChoose={(runs) => onEdit((c) => withRunsPerWeek(c, runs))} />
          </div>
        )}
      </div>
    </div>
  );
}
